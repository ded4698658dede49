#pragma once
// A small configuration file of the newer catalogue (firmware 136), for the
// tests of reading and writing files and of the texts said about them.
#include "module/ConfigFile.h"

namespace tarvo::test {

inline ConfigParam Param(const char* group, const char* name, int32_t address, ParamKind kind,
                         double value, const char* text) {
    ConfigParam p;
    p.group = group;
    p.name = name;
    p.address = address;
    p.kind = kind;
    p.value = value;
    p.text = text;
    p.decimals = kind == ParamKind::Real ? 3 : 0;
    return p;
}

// A small file of the newer catalogue (firmware 136).
inline ConfigSnapshot SmallSnapshot() {
    ConfigSnapshot s;
    s.toolVersion = "1.0";
    s.savedAt = "2026-12-13T03:30:00+08:00";
    s.line = {"COM100", {19200, Parity::Even, 1, 8}};
    s.address = 1;
    s.identity = "KVT742-136";
    s.firmware = 136;
    s.channelCount = 8;
    s.catalogue = "newer";
    s.accessLevel = 4;
    s.params = {Param("输入1", "零点修正--IA", 516, ParamKind::Real, 0.1, "0.100"),
                Param("输入1", "输入信号类型--IT", 518, ParamKind::Enumeration, 15, "4-20mA"),
                Param("输入1", "数字滤波常数--LB", 524, ParamKind::Integer, 10, "10"),
                Param("通讯", "通讯波特率--BAVD", 17, ParamKind::Enumeration, 3, "19.2Kbps")};
    return s;
}

}  // namespace tarvo::test
