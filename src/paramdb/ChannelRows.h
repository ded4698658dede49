/*
 * Channel 1's input and calibration rows, expanded at compile time by ChannelBlocks into eight
 * copies each, laid out channel after channel.
 */
#pragma once
// The input and calibration blocks of channel 1; channels 2 to 8 repeat them
// at address strides of 14 and 10.

#include <array>

#include "CatalogueBuilders.h"

namespace tarvo::catalogue {

// The stride matches kInputBase in ChannelMapping: channel 3's zero point is at 516 + 2 × 14 =
// 544. The block itself uses only 11 addresses (516 to 526).
constexpr int32_t kInputStride = 14;
// The 10 calibration rows fill their stride exactly: channel 8's last row is at 4096 + 7 × 10 + 9
// = 4175.
constexpr int32_t kCaliStride = 10;

// clang-format off
inline constexpr std::array<ParamDescriptor, 11> kInputChannelOne = {{
    {"零点修正--IA",                516, kAllVariants, 0x1200, 0x300,   0,    -999999, 999999, nullptr},
    {"满度修正系数--FI",            517, kAllVariants, 0x1200, 0x30383, 1000, -999999, 999999, nullptr},
    {"输入信号类型--IT",            518, kAllVariants, 0x1300, 0,       1,    0,       25,     Options(9)},
    {"小数点显示位数--ID",          519, kAllVariants, 0x1300, 0,       1,    0,       4,      Options(4)},
    {"mV,V,mA输入通道输入上限--FR", 520, kAllVariants, 0x1200, 0x300,   5000, -999999, 999999, nullptr},
    {"mV,V,mA输入通道输入下限--VR", 521, kAllVariants, 0x1200, 0x300,   0,    -999999, 999999, nullptr},
    {"启用开方功能--SQ",            522, kAllVariants, 0x1300, 0,       0,    0,       1,      Options(2)},
    {"小信号切除系数--CU",          523, kAllVariants, 0x1200, 0x20282, 0,    0,       25,     nullptr},
    {"数字滤波常数--LB",            524, kAllVariants, 0x1100, 0,       1,    1,       999,    nullptr},
    {"突变阈值--TH",                525, kAllVariants, 0x1200, 0x300,   0,    0,       999999, nullptr},
    {"突变时间(秒)--THD",           526, kAllVariants, 0x1100, 0,       0,    0,       9,      nullptr},
}};

inline constexpr std::array<ParamDescriptor, 10> kCaliChannelOne = {{
    {"标定0.1mA--mAL", 4096, kAllVariants, 0x0143, 0, 131,    0,      32767, nullptr},
    {"标定20mA--mAH",  4097, kAllVariants, 0x0143, 0, 25437,  0,      32767, nullptr},
    {"标定0V--VL",     4098, kAllVariants, 0x0143, 0, 0,      -32767, 32767, nullptr},
    {"标定5V--VH",     4099, kAllVariants, 0x0143, 0, 27406,  0,      32767, nullptr},
    {"标定10Ω--RL",    4100, kAllVariants, 0x0143, 0, -22047, -32767, 32767, nullptr},
    {"标定350Ω--RH",   4101, kAllVariants, 0x0143, 0, 22178,  0,      32767, nullptr},
    {"标定0mV--mVL",   4102, kAllVariants, 0x0143, 0, 12,     -32767, 32767, nullptr},
    {"标定100mV--mVH", 4103, kAllVariants, 0x0143, 0, 25580,  0,      32767, nullptr},
    {"标定0mV--TCSL",  4104, kAllVariants, 0x0143, 0, 22,     -32767, 32767, nullptr},
    {"标定20mV--TCSH", 4105, kAllVariants, 0x0143, 0, 10246,  0,      32767, nullptr},
}};
// clang-format on

inline constexpr auto kInputRows = ChannelBlocks(kInputChannelOne, kInputStride);
// 88 input rows and 80 calibration rows; channel index ch starts at ch × 11 and ch × 10, which is
// how the group tables point into them.
inline constexpr auto kCaliRows = ChannelBlocks(kCaliChannelOne, kCaliStride);

}  // namespace tarvo::catalogue
