#pragma once
// Conversions between the module's single-precision values and the integers
// the tool works with (option numbers, status words, decimals, keys).

#include <cstdint>

namespace tarvo {

// Truncates toward zero. A value read from the line may be NaN, infinite or
// beyond the integer range: NaN gives 0, the rest saturate at the limits.
int32_t TruncateToInt32(float value);
// As TruncateToInt32, saturating at 0 and 255.
uint8_t TruncateToUint8(float value);

// A key travels as the float of the code read as an unsigned number, so that a
// four-digit code arrives as the same whole number.
float KeyValue(int32_t code);

// First register of parameter `address` (each parameter is a register pair).
uint16_t ParamRegister(int32_t address);

}  // namespace tarvo
