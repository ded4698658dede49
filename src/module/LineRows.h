#pragma once
// The communication page's rows that change how a module answers
// (通讯地址--ADD, 通讯波特率--BAVD, 校验位--OES, 停止位--STOP, the same
// parameter addresses in both catalogues) and what their options mean.

#include <array>
#include <cstdint>

#include "module/Parity.h"

namespace tarvo {

constexpr int32_t kSlaveAddressRow = 16;
constexpr int32_t kBaudRateRow = 17;
constexpr int32_t kParityRow = 18;
constexpr int32_t kStopBitsRow = 19;

// Options of 通讯波特率--BAVD, "2400bps" .. "230.4Kbps".
inline constexpr std::array<uint32_t, 8> kBaudRateOptions = {2400,  4800,  9600,   19200,
                                                             38400, 57600, 115200, 230400};
// Options of 校验位--OES: "N", "ODD", "EVEN".
inline constexpr std::array<Parity, 3> kParityOptions = {Parity::None, Parity::Odd, Parity::Even};

// The option of BAVD that means `rate`; -1 when the module has none.
constexpr int RateOption(uint32_t rate) {
    for (size_t i = 0; i < kBaudRateOptions.size(); ++i)
        if (kBaudRateOptions[i] == rate) return int(i);
    return -1;
}
// The option of OES that means `parity`.
constexpr int ParityOption(Parity parity) {
    for (size_t i = 0; i < kParityOptions.size(); ++i)
        if (kParityOptions[i] == parity) return int(i);
    return -1;
}

}  // namespace tarvo
