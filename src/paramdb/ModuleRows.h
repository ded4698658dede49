/*
 * Compile-time descriptor arrays for the rows that sit outside the input channels: common
 * settings, communication, backup and command rows, and the communication feature rows. The second
 * field of each descriptor is the row's address, and the index build sorts rows by it, so array
 * order sets only the page order. Addresses must be unique within one catalogue or the build fails
 * with kParamDuplicate, and only addresses from 1 to 8446 can be found by address. Each Chinese
 * name is also the key that EnglishCatalogueText matches in full, so editing a name here without
 * editing the English table leaves that row untranslated.
 */
#pragma once
// The module-wide rows: common settings, communication, backup and commands,
// and (newer firmware only) the communication features.

#include <array>

#include "CatalogueBuilders.h"

namespace tarvo::catalogue {

// clang-format off
inline constexpr std::array<ParamDescriptor, 1> kPlaceholderRows = {{
    {"INVA", 0, kAllVariants, 0, 0, 0, 0, 0, nullptr},
}};

// Row order is the page order, not the address order: address 11 is shown last.
inline constexpr std::array<ParamDescriptor, 7> kCommonRows = {{
    {"启用通道数--CH",             3,  kAllVariants, 0x1100, 0,       8,    1,   8,    nullptr},
    {"旧版本软件冷端补偿方式--LD", 4,  kAllVariants, 0x1100, 0,       61,   -50, 108,  nullptr},
    {"冷端修正系数--LI",           5,  kAllVariants, 0x1200, 0x30383, 1000, 0,   1500, nullptr},
    {"冷端补偿方式--CJM",          12, kAllVariants, 0x1300, 0,       0,    0,   2,    Options(59)},
    {"冷端补偿指定温度值--CJN",    13, kAllVariants, 0x1100, 0,       0,    -50, 60,   nullptr},
    {"冷端补偿替代测量通道--CJCN", 14, kAllVariants, 0x1100, 0,       1,    1,   8,    nullptr},
    {"测量周期及电源频率",         11, kAllVariants, 0x1300, 0,       0,    0,   2,    Options(56)},
}};

// Addresses 16 to 22 skip 20, so these rows need at least two address runs. Runs are scarce: the
// build refuses a catalogue whose runs plus two exceed three times its group count or 255.
inline constexpr std::array<ParamDescriptor, 6> kCommRows = {{
    {"通讯地址--ADD",    16, kAllVariants, 0x0100, 0, 1,  1,  255, nullptr},
    {"通讯波特率--BAVD", 17, kAllVariants, 0x0300, 0, 2,  0,  7,   Options(35)},
    {"校验位--OES",      18, kAllVariants, 0x0300, 0, 0,  0,  2,   Options(43)},
    {"停止位--STOP",     19, kAllVariants, 0x0100, 0, 1,  1,  2,   nullptr},
    {"通讯协议--PRO",    21, kAllVariants, 0x4300, 0, 1,  0,  1,   Options(46)},
    {"发送延迟--DLY",    22, kAllVariants, 0x0100, 0, -1, -2, 127, nullptr},
}};

// Address 4870 is absent, which splits these rows into at least two runs. The same names recur in
// kNewerBackupRows at other addresses, and duplicates are checked by address only. "CHANS" has no
// English entry, so it reads the same in both languages.
inline constexpr std::array<ParamDescriptor, 12> kOlderBackupRows = {{
    {"保存用户备份参数--SAVE",   4864, kAllVariants, 0x0304, 0,       0, 0,    1,      Options(2)},
    {"从用户备份参数恢复--LOAD", 4865, kAllVariants, 0x0304, 0,       0, 0,    1,      Options(2)},
    {"保存出厂备份参数--FACT",   4866, kAllVariants, 0x4304, 0,       0, 0,    1,      Options(2)},
    {"使用默认参数--DEF",        4867, kAllVariants, 0x0304, 0,       0, 0,    1,      Options(2)},
    {"参数复位--RST",            4868, kAllVariants, 0x4304, 0,       0, 0,    2,      Options(62)},
    {"使用Pt1000--P-1K",         4869, kAllVariants, 0x4300, 0,       0, 0,    1,      Options(2)},
    {"系统特性",                 4871, kAllVariants, 0x0112, 0,       0, 0,    32767,  nullptr},
    {"系统特性功能选择",         4872, kAllVariants, 0x0304, 0,       0, 0,    7,      Options(48)},
    {"系统特性功能设置",         4873, kAllVariants, 0x0304, 0,       0, 0,    1,      Options(2)},
    {"软件版本--VER",            4874, kAllVariants, 0x0105, 0,       0, 0,    999999, nullptr},
    {"冷端修正--CJC",            4875, kAllVariants, 0x4200, 0x10181, 0, -200, 200,    nullptr},
    {"CHANS",                    4876, kAllVariants, 0x0114, 0,       8, 0,    999999, nullptr},
}};

// Addresses 8145 to 8152 follow each other in row order, so these eight rows can form a single
// run.
inline constexpr std::array<ParamDescriptor, 8> kFeatureRows = {{
    {"MOD对调3,4功能",  8145, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
    {"MOD值使用整型数", 8146, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
    {"MOD交换高低16位", 8147, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
    {"MOD值为16位",     8148, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
    {"地址最大255",     8149, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
    {"TC-ASC无报警符",  8150, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
    {"TC-ASC自由格式",  8151, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
    {"TC-ASC结束符0A",  8152, kAllVariants, 0x0304, 0, 0, 0, 1, Options(2)},
}};

// Ten consecutive addresses, 8175 to 8184, in a different page order from the older backup rows:
// Pt1000 and the factory save come first here, and the system feature rows are absent.
inline constexpr std::array<ParamDescriptor, 10> kNewerBackupRows = {{
    {"使用Pt1000--P-1K",         8175, kAllVariants, 0x4300, 0,       0, 0,    1,      Options(2)},
    {"保存出厂备份参数--FACT",   8176, kAllVariants, 0x4304, 0,       0, 0,    1,      Options(2)},
    {"保存用户备份参数--SAVE",   8177, kAllVariants, 0x0304, 0,       0, 0,    1,      Options(2)},
    {"从用户备份参数恢复--LOAD", 8178, kAllVariants, 0x0304, 0,       0, 0,    1,      Options(2)},
    {"使用默认参数--DEF",        8179, kAllVariants, 0x0304, 0,       0, 0,    1,      Options(2)},
    {"参数复位--RST",            8180, kAllVariants, 0x4304, 0,       0, 0,    2,      Options(62)},
    {"软件版本--VER",            8181, kAllVariants, 0x0105, 0,       0, 0,    999999, nullptr},
    {"冷端修正--CJC",            8182, kAllVariants, 0x4200, 0x10181, 0, -200, 200,    nullptr},
    {"CHANS",                    8183, kAllVariants, 0x0114, 0,       8, 0,    999999, nullptr},
    {"136软件版本兼容模式--OLD", 8184, kAllVariants, 0x4300, 0,       1, 0,    1,      Options(2)},
}};
// clang-format on

}  // namespace tarvo::catalogue
