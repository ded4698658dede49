#pragma once
// What the module measures, as a function of time: slow, plausible
// temperatures on the channels, room temperature on the two cold junctions,
// and raw AD counts for calibration.

#include <set>

namespace tarvo::sim {

// Markers the module sends instead of a measurement.
constexpr float kChannelOff = -88888.0f;
constexpr float kUnderRange = -99999.0f;
constexpr float kOverRange = 99999.0f;

struct ChannelStates {
    std::set<int> off;    // channel numbers from 1
    std::set<int> over;   // shown as over range
    std::set<int> under;  // shown as under range
};

class LiveSignals {
  public:
    explicit LiveSignals(ChannelStates states) : states_(std::move(states)) {}

    // Channel `index` (from 0) at `seconds` since the module started.
    float Channel(int index, double seconds) const;
    // Cold junction 0 (CH1) or 1 (CH8), in degrees Celsius.
    float ColdJunction(int index, double seconds) const;
    // Raw AD count of channel `index`.
    float AdValue(int index, double seconds) const;

  private:
    ChannelStates states_;
};

}  // namespace tarvo::sim
