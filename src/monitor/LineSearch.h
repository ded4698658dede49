#pragma once
// Finding a line's rate and parity from its traffic: each rate of the
// settings page's list (kLineRates) with even, odd and no parity is set on
// the port in turn and listened to until frames with good CRCs appear.
// A UART without parity hears a line with parity as well (the parity bit
// then passes for the stop bit), so no parity is only the answer when
// neither even nor odd hears the line at that rate. The first pass listens
// kFirstDwellMicros to each; a master that polls more slowly is found by
// the next passes, each twice as long.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "module/BusLine.h"
#include "serial/ListenPort.h"

namespace tarvo {

// A line format heard: at least this many frames with good CRCs, more of
// their bytes than of noise.
constexpr int kFramesToTrust = 2;

struct LineSearchResult {
    bool found = false;
    LineFormat format;
    long bytesHeard = 0;  // over the whole search: 0 for a silent line
    int tried = 0;        // settings listened to
    double seconds = 0;   // how long the search took
};

class LineSearch {
  public:
    static constexpr int64_t kFirstDwellMicros = 250000;
    static constexpr int64_t kLongestDwellMicros = 8000000;

    // `clock` gives monotonic µs; `stopped` ends the search early.
    LineSearch(IListenPort& port, std::function<int64_t()> clock, std::function<bool()> stopped);

    // The formats in the order tried: `first` (the line's format as given),
    // then every rate of the list with even, odd and no parity.
    static std::vector<LineFormat> Order(const LineFormat& first);

    // Told of each format as it is set, with the bytes heard so far.
    using Trying = std::function<void(const LineFormat& format, long bytesHeard)>;

    // Searches until found, stopped or `limitMicros` passed (0: no limit).
    // `device` is the port's.
    LineSearchResult Run(const std::string& device, const LineFormat& first, int64_t limitMicros,
                         const Trying& trying = {});

  private:
    // Whether the line is heard at `format` within `dwellMicros`.
    bool Hears(const std::string& device, const LineFormat& format, int64_t dwellMicros,
               int64_t deadline);
    bool Over(int64_t deadline) const;

    IListenPort& port_;
    std::function<int64_t()> clock_;
    std::function<bool()> stopped_;
    long bytesHeard_ = 0;
    int tried_ = 0;
};

}  // namespace tarvo
