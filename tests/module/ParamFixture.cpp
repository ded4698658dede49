/*
 * Builds a small parameter catalogue as four static groups of descriptors and hands them to the
 * parameter database to index. UseFixtureCatalogue must run before any lookup; it also sets the
 * access code for the test's level. Group 0 holds a single empty placeholder row, so the named
 * groups sit at indices 1 to 3, matching kInputGroup, kCommonGroup and kCaliGroup. Each row
 * carries its address, its kind, attribute and level flags, its limits, and, for enumerations, a
 * pointer to where its option texts start.
 */
#include "ParamFixture.h"

#include "paramdb/ParamDb.h"

namespace tarvo::test {
namespace {

// Shifts an access level into bits 12 and up of a row's flag word, clear of the kind and attribute
// bits; Level(4) is 4 << 12 = 0x4000.
constexpr uint32_t Level(uint32_t level) {
    return level << 12;
}
// Points at entry `first` of kOptionTable, where the row's option texts begin. The row's maximum
// and the table's end decide how many follow.
const OptionText* Options(int first) {
    return &kOptionTable[first];
}

// One empty row with no options, so that group 0 is not an empty array.
const ParamDescriptor kPlaceholder[] = {{"", 0, 0, 0, 0, 0, 0, 0, nullptr}};

const ParamDescriptor kInputRows[] = {
    {"零点修正--IA", 516, 0, Level(1) | kKindReal, 0, 0, -100, 100, nullptr},
    {"满度修正系数--FI", 517, 0, Level(1) | kKindReal, 0, 1, 0, 2, nullptr},
    {"输入信号类型--IT", 518, 0, Level(1) | kKindEnum, 0, 1, 0, 25, Options(9)},
    {"小数点显示位数--ID", 519, 0, Level(1) | kKindInteger, 0, 1, 0, 10, nullptr},
    {"输入上限--FR", 520, 0, Level(1) | kKindReal, 0, 0, 0, 100, nullptr},
    {"输入下限--VR", 521, 0, Level(1) | kKindReal | kAttrReadOnly, 0, 0, 0, 100, nullptr},
    {"启用开方功能--SQ", 522, 0, Level(1) | kKindEnum, 0, 0, 0, 1, Options(2)},
    {"小信号切除系数--CU", 523, 0, Level(1) | kKindReal | kAttrHidden, 0, 0, 0, 1, nullptr},
    {"数字滤波常数--LB", 524, 0, Level(4) | kKindInteger, 0, 0, 0, 99, nullptr},
    {"突变阈值--TH", 525, 0, Level(1) | kKindInteger, 0, 0, 0, 999, nullptr},
    {"突变时间(秒)--THD", 526, 0, Level(1) | kKindInteger, 0, 0, 0, 99, nullptr},
};

const ParamDescriptor kCommonRows[] = {
    {"系统特性", 1, 0, Level(1) | kKindInteger, 0, 0, 0, 9999, nullptr},
    {"通讯地址--ADD", 3, 0, Level(1) | kKindInteger, 0, 1, 1, 247, nullptr},
    {"通讯波特率--BAVD", 4, 0, Level(1) | kKindEnum, 0, 2, 0, 6, Options(35)},
    {"末尾选项", 5, 0, Level(1) | kKindEnum2, 0, 0, 0, 10, Options(60)},
};

// Calibration rows carry no level bits. Their group's mask 0x10 has only bit 4 set, so only access
// level 4 reaches them.
const ParamDescriptor kCaliRows[] = {
    {"标定0.1mA--mAL", 4096, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定20mA--mAH", 4097, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定0V--VL", 4098, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定5V--VH", 4099, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定10Ω--RL", 4100, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定350Ω--RH", 4101, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定0mV--mVL", 4102, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定100mV--mVH", 4103, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定0mV--TCSL", 4104, 0, kKindReal, 0, 0, 0, 65535, nullptr},
    {"标定20mV--TCSH", 4105, 0, kKindReal, 0, 0, 0, 65535, nullptr},
};

// Level masks: bit n admits access level n.
const ParamGroup kGroups[] = {
    {kGroupPlain, 0x1F, 1, 0, kPlaceholder, ""},
    {kGroupPlain, 0x1E, 11, 0, kInputRows, "输入1"},
    {kGroupPlain, 0x1E, 4, 0, kCommonRows, "公共参数"},
    {kGroupPlain, 0x10, 10, 0, kCaliRows, "标定1"},
};

}  // namespace

void UseFixtureCatalogue(int level) {
    // 4 is the number of entries in kGroups.
    ParamBuildIndexFrom(kGroups, 4);
    // Level 0 clears the access code; level n becomes AccessCode(0, n - 1), so level 4 passes 3.
    ParamSetAccessCode(level == 0 ? 0 : AccessCode(0, level - 1));
}

}  // namespace tarvo::test
