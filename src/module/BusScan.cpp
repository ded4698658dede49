/*
 * Sweeps the addresses of one Modbus line with a short identity probe, describes each module that
 * answers with a nonzero firmware, and reports every other answering device with its raw reply.
 * FirstByteWindowMs works out how long to wait for a reply's first byte, and ProbeLimits turns
 * that wait into single-try request limits. ScanBus sends each probe through a LimitedCaller that
 * holds those limits, but passes the plain caller to ConnectModule. ParseAddressList turns typed
 * text into the ordered address list that ScanBus takes through its options. Cancellation and
 * master abort are checked before each probe, after it, and after each connect.
 */
#include "BusScan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "module/Identity.h"
#include "module/LimitedCaller.h"
#include "module/LineMaster.h"
#include "module/ModuleConnection.h"
#include "module/ModuleScan.h"
#include "module/OperationProgress.h"
#include "module/WireTime.h"
#include "serial/ConverterLatency.h"

namespace tarvo {
namespace {

// A module turns a request round within a few milliseconds; this much more
// covers a loaded converter without making the sweep of a line slow.
constexpr int kTurnAroundMs = 10;

// Every address from 1 to kLastSlaveAddress in ascending order, used when the options name none.
std::vector<uint8_t> AllAddresses() {
    std::vector<uint8_t> all;
    for (int a = 1; a <= kLastSlaveAddress; ++a) all.push_back(static_cast<uint8_t>(a));
    return all;
}

// Accepts one to three decimal digits with no sign or space, so std::stoi can neither throw nor
// overflow. An empty piece fails, as the upper half of "1-" does, and the range check is left to
// the caller.
bool ParseNumber(const std::string& text, int* value) {
    if (text.empty() || text.size() > 3) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::stoi(text);
    return true;
}

}  // namespace

int FirstByteWindowMs(const BusLine& line) {
    // A network link uses a fixed gateway margin instead of character timing.
    if (IsNetworkLink(line)) return kGatewayScanMarginMs;
    // If LineCharacterBits gives 11 at 19200 baud, a character takes about 0.573 ms, and ceil(3.5
    // × 0.573) = 3. Adding 10 gives 13 ms before the converter's latency is added. The max with 1
    // keeps a zero baud rate from dividing by zero.
    const double characterMs =
        LineCharacterBits(line.format) * 1000.0 / std::max<uint32_t>(line.format.baudRate, 1);
    const ConverterLatency latency = ReadConverterLatency(LineDevice(line));
    // A negative converter timer adds nothing.
    return static_cast<int>(std::ceil(3.5 * characterMs)) + kTurnAroundMs +
           std::max(latency.timerMs, 0);
}

RequestLimits ProbeLimits(const BusLine& line, int firstByteMs) {
    RequestLimits limits;
    // With a single try, a silent address costs one window rather than a round of retries.
    limits.tries = 1;
    // Any firstByteMs of zero or below falls back to the computed window.
    limits.firstByteMs = firstByteMs > 0 ? firstByteMs : FirstByteWindowMs(line);
    // Once the first byte came, the rest of the longest identity block.
    limits.timeoutMs = ProbeTimeoutMs(line.format, limits.firstByteMs);
    return limits;
}

// Splits the text at commas, and each piece is either one number or "first-last". The output is
// cleared first, so after a failure it holds the addresses taken before the bad piece. For
// example, "1-3,5" gives 1, 2, 3, 5, while "1-3,2" fails with bad set to "2".
bool ParseAddressList(const std::string& text, std::vector<uint8_t>* addresses, std::string* bad) {
    addresses->clear();
    std::set<int> seen;
    size_t at = 0;
    // The `<=` reads the piece after the last comma. A text ending in a comma therefore yields an
    // empty last piece, which is rejected.
    while (at <= text.size()) {
        // When no comma is left, find returns npos and the min clamps it to the end of the text.
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string piece = text.substr(at, comma - at);
        // Only the first dash splits the piece, so "1-2-3" fails on "2-3" and "-5" fails on its
        // empty first half.
        const size_t dash = piece.find('-');
        int first = 0, last = 0;
        // For a single number the comma operator copies first into last, so the range loop runs
        // exactly once.
        const bool ok = dash == std::string::npos
                            ? ParseNumber(piece, &first) && (last = first, true)
                            : ParseNumber(piece.substr(0, dash), &first) &&
                                  ParseNumber(piece.substr(dash + 1), &last);
        // A reversed range such as "5-3" is rejected, and so is 0.
        if (!ok || first < 1 || last > kLastSlaveAddress || first > last) {
            if (bad) *bad = piece;
            return false;
        }
        for (int a = first; a <= last; ++a) {
            // A repeated address is named on its own in `bad`, not the whole piece.
            if (!seen.insert(a).second) {
                if (bad) *bad = std::to_string(a);
                return false;
            }
            addresses->push_back(static_cast<uint8_t>(a));
        }
        at = comma + 1;
    }
    return !addresses->empty();
}

BusScanSummary ScanBus(TModbusMaster& master, ICaller* caller, const BusLine& line,
                       const BusScanOptions& options, IOperationContext& context,
                       const std::function<void(const BusScanFind&)>& found) {
    // An empty address list means the whole line, in ascending order.
    const std::vector<uint8_t> asked =
        options.addresses.empty() ? AllAddresses() : options.addresses;
    // Only the identity probe runs under these short limits. ConnectModule below gets the
    // unrestricted caller.
    LimitedCaller probe(caller, ProbeLimits(line, options.firstByteMs));
    const auto stopped = [&] { return context.Cancelled() || master.Aborted(); };

    BusScanSummary summary;
    int step = 0;
    for (const uint8_t address : asked) {
        if (stopped()) break;
        // Steps count from 1 up to the number of addresses asked.
        OperationProgress progress{ProgressStep::Probing, ++step, int(asked.size())};
        progress.address = address;
        progress.line = line.format;
        context.Report(progress);
        // Zeroed so that the text taken below is always bounded and ends at the first NUL.
        uint8_t identity[kIdentitySize] = {};
        const int32_t firmware = IdentifyModule(master, &probe, address, kModelCode, identity);
        ++summary.probes;
        if (stopped()) break;  // a probe cut short says nothing of the address
        // No byte came back, so nothing is at this address and nothing is counted beyond the
        // probe.
        if (firmware < 0 && master.Received() == 0) continue;  // nobody there
        // A failed probe whose result IsGatewayResult accepts is skipped as well, without a
        // report.
        if (firmware < 0 && IsGatewayResult(master.Result())) continue;

        BusScanFind find;
        find.address = address;
        if (firmware >= 0) {
            const char* text = reinterpret_cast<const char*>(identity);
            // strnlen stops at the first NUL or at kIdentitySize, whichever comes first.
            find.identity.assign(text, strnlen(text, kIdentitySize));
        }
        // A firmware of 0 keeps the identity text but skips connecting, so the find is reported as
        // a non-module.
        if (firmware > 0) {
            // Described whole, at the line's own time-out and tries, into an
            // index of its own.
            ParamIndexScope scope(find.found.catalogue);
            find.connected = ConnectModule(master, caller, address, context, &find.found.info);
            // A cancel during connecting abandons this find: it is neither counted nor reported.
            if (find.connected == kConnectCancelled || stopped()) break;
            find.module = find.connected == kConnectOk;
        }
        if (!find.module) {
            find.lineResult = master.Result();
            // The count is capped at the receive buffer's capacity so the copy stays inside RawRx.
            const int received = std::min<int>(master.Received(), master.RxCapacity());
            find.reply.assign(master.RawRx(), master.RawRx() + received);
        }
        ++(find.module ? summary.modules : summary.others);
        if (found) found(find);
    }
    // Otherwise result keeps its initial value of 1.
    if (stopped()) summary.result = kScanCancelled;
    return summary;
}

}  // namespace tarvo
