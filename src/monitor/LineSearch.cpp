/*
 * Tries line formats on a listening port until one carries trusted frames. Run builds the try
 * order with Order, then makes passes over it, with a dwell that doubles each pass, and calls
 * Hears for each format. Hears sets the format on the port, reads in short slices and feeds a
 * FrameFinder, weighing frame bytes against noise bytes. The counters bytesHeard_ and tried_ add
 * up over every Hears call of the object. Over checks the stop callback and the shared deadline
 * between steps.
 */
#include "LineSearch.h"

#include <algorithm>

#include "FrameFinder.h"
#include "module/LineMaster.h"

namespace tarvo {
namespace {

// Each Read waits at most this long, so the stop callback and the dwell's end are checked about
// every 20 ms.
constexpr int kReadSliceMs = 20;

}  // namespace

LineSearch::LineSearch(IListenPort& port, std::function<int64_t()> clock,
                       std::function<bool()> stopped)
    : port_(port), clock_(std::move(clock)), stopped_(std::move(stopped)) {}

// Only rate and parity change, so an entry equals `first` just when both match it; e.g. a `first`
// at 9600 even stays first, and the list's 9600 even is skipped.
std::vector<LineFormat> LineSearch::Order(const LineFormat& first) {
    std::vector<LineFormat> order{first};
    for (uint32_t rate : kLineRates) {
        for (Parity parity : {Parity::Even, Parity::Odd, Parity::None}) {
            LineFormat f = first;
            f.baudRate = rate;
            f.parity = parity;
            if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
        }
    }
    return order;
}

bool LineSearch::Over(int64_t deadline) const {
    // A deadline of 0 means no limit, and an empty stop callback never stops.
    return (stopped_ && stopped_()) || (deadline > 0 && clock_() >= deadline);
}

bool LineSearch::Hears(const std::string& device, const LineFormat& format, int64_t dwellMicros,
                       int64_t deadline) {
    // A format the port refuses is counted neither as tried nor as heard; Run relies on this to
    // see a pass that set nothing.
    if (!port_.Reconfigure(LineSerialSettings(format, device), nullptr)) return false;
    ++tried_;
    FrameFinder finder;
    int frames = 0;
    long frameBytes = 0, noiseBytes = 0;
    int64_t end = clock_() + dwellMicros;
    bool extended = false;
    uint8_t buffer[512];
    while (!Over(deadline)) {
        const int64_t now = clock_();
        // With some frames but not yet enough when the dwell ends, the dwell is granted once more
        // from now; with no frame, or after that one extension, the format is given up.
        if (now >= end) {
            // One frame may be the first of a slow poll: one more turn.
            if (frames == 0 || extended) break;
            extended = true;
            end = now + dwellMicros;
        }
        const int n = port_.Read(buffer, sizeof buffer, kReadSliceMs);
        // A read error gives up this format as not heard.
        if (n < 0) return false;
        if (n > 0) {
            bytesHeard_ += n;
            finder.Feed(buffer, static_cast<size_t>(n), clock_());
        }
        HeardFrame frame;
        // Drains every frame the finder has completed so far.
        while (finder.Next(&frame)) {
            if (frame.role == FrameRole::Noise) {
                noiseBytes += static_cast<long>(frame.bytes.size());
            } else {
                ++frames;
                frameBytes += static_cast<long>(frame.bytes.size());
            }
        }
        // Both tests are needed: e.g. 2 frames of 8 bytes (16) against 20 noise bytes is not
        // trusted, and listening goes on.
        if (frames >= kFramesToTrust && frameBytes > noiseBytes) return true;
    }
    return false;
}

LineSearchResult LineSearch::Run(const std::string& device, const LineFormat& first,
                                 int64_t limitMicros, const Trying& trying) {
    const int64_t started = clock_();
    const int64_t deadline = limitMicros > 0 ? started + limitMicros : 0;
    const std::vector<LineFormat> order = Order(first);
    LineSearchResult result;
    // The totals are taken at return, so seconds spans the whole search, including the final
    // reconfigure.
    auto finish = [&](bool found) {
        result.found = found;
        result.bytesHeard = bytesHeard_;
        result.tried = tried_;
        result.seconds = static_cast<double>(clock_() - started) / 1e6;
        return result;
    };
    // The dwell goes 250 ms, 500 ms, 1 s and so on, and stays at 8 s.
    for (int64_t dwell = kFirstDwellMicros; !Over(deadline);
         dwell = std::min(2 * dwell, kLongestDwellMicros)) {
        const int triedBefore = tried_;
        for (const LineFormat& format : order) {
            if (Over(deadline) || !port_.Active()) break;
            if (trying) trying(format, bytesHeard_);
            if (!Hears(device, format, dwell, deadline)) continue;
            result.format = format;
            // A format heard with parity is the answer as it stands.
            if (format.parity != Parity::None) return finish(true);
            // Heard without parity: a line with parity is heard so too.
            for (Parity parity : {Parity::Even, Parity::Odd}) {
                LineFormat with = format;
                with.parity = parity;
                if (trying) trying(with, bytesHeard_);
                if (Hears(device, with, dwell, deadline)) {
                    result.format = with;
                    break;
                }
            }
            // Back to what was found.
            port_.Reconfigure(LineSerialSettings(result.format, device), nullptr);
            return finish(true);
        }
        // No format could be set (the port is gone, the driver refuses
        // them all): listening longer changes nothing.
        if (tried_ == triedBefore) break;
    }
    return finish(false);
}

}  // namespace tarvo
