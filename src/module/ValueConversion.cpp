/*
 * Implements the conversions: truncation where NaN gives 0 and values beyond the range saturate, a
 * key sent as its unsigned code, and a parameter's first register as twice its address.
 */
#include "ValueConversion.h"

#include <cmath>
#include <limits>

namespace tarvo {

int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable; every float below it converts safely.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit) return std::numeric_limits<int32_t>::max();
    // -2^31 itself passes through, since it fits exactly.
    if (value < -kLimit) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

uint8_t TruncateToUint8(float value) {
    const int32_t whole = TruncateToInt32(value);
    if (whole < 0) return 0;
    if (whole > 255) return 255;
    return static_cast<uint8_t>(whole);
}

float KeyValue(int32_t code) {
    // Read as unsigned first, a negative code becomes a large positive float, not a negative one.
    return static_cast<float>(static_cast<uint32_t>(code));
}

uint16_t ParamRegister(int32_t address) {
    return static_cast<uint16_t>(2 * address);
}

}  // namespace tarvo
