#include "LiveSignals.h"

#include <cmath>
#include <cstdint>

namespace tarvo::sim {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Small reproducible jitter in [-1, 1) from the time and a channel, so that
// values move like a real input without making tests depend on a generator.
double Jitter(double seconds, int salt) {
    uint32_t x = static_cast<uint32_t>(std::llround(seconds * 1000.0)) * 2654435761u;
    x ^= static_cast<uint32_t>(salt + 1) * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return (x & 0xFFFF) / 32768.0 - 1.0;
}

}  // namespace

float LiveSignals::Marker(int index) const {
    const int number = index + 1;
    if (states_.off.count(number)) return kChannelOff;
    if (states_.over.count(number)) return kOverRange;
    if (states_.under.count(number)) return kUnderRange;
    return 0;
}

float LiveSignals::Channel(int index, double seconds) const {
    if (const float marker = Marker(index)) return marker;
    // Each channel swings +-5 degrees around its own level with its own
    // period (30 s upwards), like heated zones of one machine.
    const double level = 40.0 + 25.0 * index;
    const double period = 30.0 + 7.0 * index;
    const double value =
        level + 5.0 * std::sin(kTwoPi * seconds / period) + 0.05 * Jitter(seconds, index);
    return static_cast<float>(value);
}

float LiveSignals::AddressedChannel(int index, double seconds, int address, int number) const {
    if (const float marker = Marker(index)) return marker;
    const double period = 20.0 + 3.0 * index;
    const double value = address * 100.0 + (index + 1) + 0.01 * (number % 40) +
                         0.08 * std::sin(kTwoPi * seconds / period) + 0.02 * Jitter(seconds, index);
    return static_cast<float>(value);
}

float LiveSignals::ColdJunction(int index, double seconds, double offset) const {
    const double level = (index == 0 ? 23.6 : 24.2) + offset;
    return static_cast<float>(level + 0.4 * std::sin(kTwoPi * seconds / 120.0 + index));
}

float LiveSignals::AdValue(int index, double seconds, double offset) const {
    const double level = 12000.0 + 150.0 * index + offset;
    const double value =
        level + 25.0 * std::sin(kTwoPi * seconds / 5.0) + 6.0 * Jitter(seconds, 100 + index);
    return static_cast<float>(value);
}

}  // namespace tarvo::sim
