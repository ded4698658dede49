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
    // The same channel of a module on a line, telling where it came from:
    // channel c (from 1) of the module at `address` reads address x 100 + c,
    // plus 0.01 x (its `number` on the line modulo 40: modules sharing an
    // address differ in every value), plus a motion of at most +-0.1, so the
    // value rounds to address x 100 + c. Markers as Channel.
    float AddressedChannel(int index, double seconds, int address, int number) const;
    // Cold junction 0 (CH1) or 1 (CH8), in degrees Celsius, `offset` added.
    float ColdJunction(int index, double seconds, double offset = 0) const;
    // Raw AD count of channel `index`, `offset` added.
    float AdValue(int index, double seconds, double offset = 0) const;

  private:
    // The marker of a channel switched off or out of range; 0 when none.
    float Marker(int index) const;

    ChannelStates states_;
};

}  // namespace tarvo::sim
