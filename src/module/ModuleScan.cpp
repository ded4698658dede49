/*
 * Finds modules by trying each line setting and address with the identity read, one try per probe,
 * under a time-out sized to the reply's wire time. Scan::Run makes two passes. First it probes
 * address 1 and the settings address on every line, then, when allAddresses is set, the remaining
 * addresses on every line. It reopens the port at each line through OpenLine, and each answer
 * becomes a ScanFind handed to `found`. MasterTimingGuard restores the master's time-out and retry
 * count when Run returns. ScanForModules then puts the port back where it was found.
 */
#include "ModuleScan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "module/Identity.h"
#include "module/LineMaster.h"
#include "module/ModuleConnection.h"
#include "module/OperationProgress.h"
#include "module/ParityName.h"

namespace tarvo {
namespace {

// The identity read of one block: 8-byte request, reply of address,
// function, byte count, 16 data bytes and CRC.
constexpr int kIdentityReplyBytes = 21;
// Even comes first, so each rate's even-parity line is tried before its other parities.
constexpr Parity kScanParities[] = {Parity::Even, Parity::None, Parity::Odd};

// The scan's short waits and single tries are its own; whoever connects
// afterwards finds the master as it was.
class MasterTimingGuard {
  public:
    // The master's timing is captured at construction and put back in the destructor, so every
    // return from Run restores it.
    explicit MasterTimingGuard(TModbusMaster& master)
        : master_(master), timeoutMs_(master.Timeout()), retries_(master.RetryCount()) {}
    ~MasterTimingGuard() {
        master_.SetTimeout(static_cast<uint16_t>(timeoutMs_));
        master_.SetRetryCount(retries_);
    }
    MasterTimingGuard(const MasterTimingGuard&) = delete;
    MasterTimingGuard& operator=(const MasterTimingGuard&) = delete;

  private:
    TModbusMaster& master_;
    int32_t timeoutMs_;
    uint8_t retries_;
};

class Scan {
  public:
    Scan(TModbusMaster& master, const ScanOptions& options, IOperationContext& context,
         const std::function<void(const ScanFind&)>& found)
        : master_(master), options_(options), context_(context), found_(found) {}

    ScanSummary Run();

  private:
    bool Stopped() const { return context_.Cancelled() || master_.Aborted(); }
    bool OpenLine(const LineFormat& line);
    void Probe(const LineFormat& line, uint8_t address);
    void Report(ScanFind find);

    TModbusMaster& master_;
    const ScanOptions& options_;
    IOperationContext& context_;
    // options_ and found_ are references, so a Scan must not outlive the arguments given to
    // ScanForModules; there it lives only as a temporary.
    const std::function<void(const ScanFind&)>& found_;
    ScanSummary summary_;
    int step_ = 0;
    int steps_ = 0;
};

ScanSummary Scan::Run() {
    const std::vector<LineFormat> lines = options_.lines.empty() ? ScanOrder() : options_.lines;
    std::vector<uint8_t> first = {1};
    // The settings address joins only from 2 to 247; 0, 1 or anything above 247 leaves address 1
    // alone in the first set.
    if (options_.settingsAddress > 1 && options_.settingsAddress <= kLastSlaveAddress)
        first.push_back(options_.settingsAddress);
    const auto isFirst = [&](int a) {
        return std::find(first.begin(), first.end(), a) != first.end();
    };
    const int perLine = options_.allAddresses ? kLastSlaveAddress : int(first.size());
    // Example: 12 lines and a settings address of 5 give 24 steps; with allAddresses set, 12 × 247
    // = 2964 steps over both passes.
    steps_ = int(lines.size()) * perLine;

    MasterTimingGuard guard(master_);
    // No re-sends: a silent address costs one time-out only.
    master_.SetRetryCount(0);
    std::vector<LineFormat> refused;
    const auto scanLine = [&](const LineFormat& line, bool firstAddresses) {
        // A line refused in the first pass is not reopened in the second, and step_ still advances
        // by the probes it skips, so the reported steps reach steps_.
        const bool wasRefused = std::find(refused.begin(), refused.end(), line) != refused.end();
        if (wasRefused || !OpenLine(line)) {
            if (!wasRefused) refused.push_back(line);
            // In the first pass, the skip covers the first addresses; in the sweep, it covers the
            // other 247 minus their count.
            step_ += firstAddresses ? int(first.size()) : kLastSlaveAddress - int(first.size());
            return;
        }
        for (int a = 1; a <= kLastSlaveAddress && !Stopped(); ++a) {
            // The loop walks every address but probes only those belonging to the current pass.
            if (isFirst(a) == firstAddresses) Probe(line, static_cast<uint8_t>(a));
        }
    };
    for (const LineFormat& line : lines) {
        if (Stopped()) break;
        // The likely addresses on every line come before any sweep, so a module at its usual
        // address is found early.
        scanLine(line, true);
    }
    for (const LineFormat& line : lines) {
        if (!options_.allAddresses || Stopped()) break;
        scanLine(line, false);
    }
    // A cancel outranks a port error; the port error is set only when every line tried was
    // refused.
    if (Stopped())
        summary_.result = kScanCancelled;
    else if (refused.size() == lines.size())
        summary_.result = kScanPortError;
    return summary_;
}

bool Scan::OpenLine(const LineFormat& line) {
    if (OpenLinePort(master_, options_.port, line, options_.delayBeforeSendMs) < 0) {
        // The line is recorded with the system's reason and then left out of the scan.
        summary_.skipped.emplace_back(line, master_.LastPortError());
        return false;
    }
    // The time-out is recomputed for each line, since the reply's wire time depends on the rate.
    master_.SetTimeout(static_cast<uint16_t>(ProbeTimeoutMs(line, options_.marginMs)));
    return true;
}

void Scan::Probe(const LineFormat& line, uint8_t address) {
    // step_ is incremented before the report, so the first probe reports step 1.
    OperationProgress progress{ProgressStep::Probing, ++step_, steps_};
    progress.address = address;
    progress.line = line;
    context_.Report(progress);
    if (Stopped()) return;
    uint8_t identity[kIdentitySize];
    const int32_t firmware =
        IdentifyModule(master_, options_.caller, address, kModelCode, identity);
    ++summary_.probes;
    // A probe cut short by a cancel says nothing about the line.
    if (Stopped()) return;
    if (firmware < 0 && master_.Received() == 0) return;  // silence: nobody there
    // A gateway's exception speaks for the silence behind it.
    if (firmware < 0 && IsGatewayResult(master_.Result())) return;

    ScanFind find;
    // A firmware of 0 means another model's identity; it is reported as another device, with its
    // identity text kept. A negative result with bytes received is reported with an empty identity
    // and only its raw reply.
    find.module = firmware > 0;
    find.address = address;
    find.line = line;
    find.firmware = std::max(firmware, 0);
    if (firmware >= 0) {
        const char* text = reinterpret_cast<const char*>(identity);
        // strnlen bounds the text at kIdentitySize when the identity holds no terminating zero.
        find.identity.assign(text, strnlen(text, kIdentitySize));
    }
    // The received count is clamped to the receive buffer's capacity before copying.
    const int received = std::min<int>(master_.Received(), master_.RxCapacity());
    find.reply.assign(master_.RawRx(), master_.RawRx() + received);
    Report(std::move(find));
}

void Scan::Report(ScanFind find) {
    // Each find raises either modules or others, never both, and is passed on only when a callback
    // was given.
    ++(find.module ? summary_.modules : summary_.others);
    if (found_) found_(find);
}

}  // namespace

std::vector<LineFormat> ScanOrder() {
    std::vector<LineFormat> lines;
    for (const uint32_t rate : kLineRates)
        for (const Parity parity : kScanParities) lines.push_back({rate, parity, 1});
    return lines;
}

ScanOptions LineScanOptions(const BusLine& line, uint8_t settingsAddress) {
    ScanOptions options;
    options.port = LinkName(line);
    options.settingsAddress = settingsAddress;
    options.delayBeforeSendMs = line.delayBeforeSendMs;
    // A network link tries only its own line, with the gateway's margin; otherwise `lines` stays
    // empty, and the scan takes ScanOrder() with the default margin.
    if (IsNetworkLink(line)) {
        options.lines = {line.format};
        options.marginMs = kGatewayScanMarginMs;
    }
    return options;
}

int ProbeTimeoutMs(const LineFormat& line, int marginMs) {
    const double wireMs = kIdentityReplyBytes * CharacterBits(LineSerialSettings(line, {})) *
                          1000.0 / std::max<uint32_t>(line.baudRate, 1);
    return static_cast<int>(std::ceil(wireMs)) + std::max(marginMs, 0);
}

ScanSummary ScanForModules(TModbusMaster& master, const ScanOptions& options,
                           IOperationContext& context,
                           const std::function<void(const ScanFind&)>& found) {
    // The port's place is taken before the scan reopens it at other lines.
    const PortPlace place = PortPlaceOf(master);
    ScanSummary summary = Scan(master, options, context, found).Run();
    // After the scan's own timing is undone: a gateway's connection is made
    // within the master's time-out.
    summary.restoreError = RestorePortPlace(master, place);
    return summary;
}

}  // namespace tarvo
