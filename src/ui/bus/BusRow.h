#pragma once
// What the bus table shows of one module beside what identifying found:
// its state on the line as the poll plan keeps it (online, silent since,
// replaced at its address, two modules at one address) and its last values.
#include <QString>
#include <cstdint>
#include <vector>

#include "module/BusPollPlan.h"

namespace tarvo {

struct BusRowLive {
    BusPollEntry plan;          // the state and since when, what replaced it
    std::vector<float> values;  // channels, then both cold junctions
    bool valid = false;         // the values are of the last read
    // What the table says instead of the state: an address written to the
    // module but not confirmed at the new one.
    QString note;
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
