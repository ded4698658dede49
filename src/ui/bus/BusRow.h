#pragma once
// What the bus table shows of one module beside what identifying found:
// its state on the line and its last values. The poll plan tells of a
// module replaced at its address and of two modules at one address; the
// table has their words ready.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace tarvo {

enum class BusModuleState : uint8_t {
    Online,     // "在线": its last read answered
    Silent,     // "无应答" since the first read it left unanswered
    Replaced,   // "已更换": another identity answers at its address
    Collision,  // "疑似地址冲突": replies garbled only at its address
};

struct BusRowLive {
    BusModuleState state = BusModuleState::Online;
    QDateTime silentSince;
    std::vector<float> values;  // channels, then both cold junctions
    bool valid = false;         // the values are of the last read
};

// The state as the table words it, "无应答（自 09:05:02）".
QString BusStateText(const BusRowLive& row);
// The channels of `values` (the first `channelCount`) that show one of the
// module's special values, "2 关闭 · 5 超上限"; empty when none does.
QString SpecialChannelsText(const std::vector<float>& values, int channelCount);
// Whether `value` is one of the special values: -88888 (the channel off),
// -99999 and 99999 (under and over its range).
bool IsSpecialValue(float value);

}  // namespace tarvo
