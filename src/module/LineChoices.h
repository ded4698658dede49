#pragma once
// The line settings the tool offers, shared by the settings page, the module
// scan and the command line.

#include <array>
#include <cstdint>

namespace tarvo {

// Bits per second, in the order of the settings page's rate list.
inline constexpr std::array<uint32_t, 8> kBaudRateTable = {9600,   19200,  38400,  57600,
                                                           115200, 230400, 336000, 500000};

// The port's codes (SerialSettings): parity 0 none, 1 odd, 2 even; stop bits
// 0 one, 2 two.
inline constexpr uint8_t kParityNone = 0;
inline constexpr uint8_t kParityOdd = 1;
inline constexpr uint8_t kParityEven = 2;
inline constexpr uint8_t kOneStopBit = 0;
inline constexpr uint8_t kTwoStopBits = 2;

// A parity code as the settings page names it ("无校验", "奇校验", "偶校验");
// "?" for a code it does not offer.
const char* ParityText(uint8_t parityCode);

}  // namespace tarvo
