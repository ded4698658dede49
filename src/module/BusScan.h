#pragma once
// Finding every module on a line whose settings are known: each address of a
// range (1-247 unless given) asked once for its identity at the line's own
// rate and parity, waiting for the reply's first byte only as long as the
// request's silence, the module's turn-around and a converter's latency take
// (not the line's time-out), so that a sweep of the whole line at 19200 takes
// a few seconds. Each module found is identified whole (identity, firmware,
// catalogue, channel count, decimals) before it is reported, into a module of
// its own with its own catalogue index. A reply with a bad CRC, from another
// address or of another device is no module: it is reported apart. Used alike
// by the window and the command line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "module/BusModule.h"
#include "module/OperationContext.h"

namespace tarvo {

struct BusScanFind {
    uint8_t address = 0;
    bool module = false;  // a module of this family, identified whole
    // For a module: what connecting to it found (kConnectOk, or why it could
    // not be described: kConnectBadChannelCount, kConnectReadError).
    int32_t connected = 0;
    BusModule found;             // module only (info and catalogue)
    std::string identity;        // the identity text read (also another model's)
    int32_t lineResult = 0;      // another device: the master's result (CRC, wrong slave ...)
    std::vector<uint8_t> reply;  // another device: the reply's bytes as they came
};

struct BusScanOptions {
    std::vector<uint8_t> addresses;  // in this order; empty: 1-247
    int firstByteMs = 0;             // the probe's window; 0: FirstByteWindowMs
};

struct BusScanSummary {
    int32_t result = 1;  // kScanDone, kScanCancelled
    int probes = 0;
    int modules = 0;
    int others = 0;
};

// Milliseconds a probe at `line` waits for its reply's first byte after the
// request has left: the line's silence (3.5 characters), the module's
// turn-around, and a gateway's network and batching.
int FirstByteWindowMs(const BusLine& line);

// A probe's limits at `line`: one try, the first byte within `firstByteMs`
// (0: FirstByteWindowMs), the rest of the longest identity block after it.
RequestLimits ProbeLimits(const BusLine& line, int firstByteMs = 0);

// The addresses of `text` ("1-8,12,20-22"): each 1-247, none twice, in the
// order given. False (with `bad` naming the piece) for anything else.
bool ParseAddressList(const std::string& text, std::vector<uint8_t>* addresses, std::string* bad);

// Asks each address of `options` through `master`, whose port is
// open on `line`. `found` is called at once for each module and each other
// device. Polling must not run meanwhile. Stops before the next address once
// the context is cancelled or the master aborted (a probe under way ends
// within its short window).
BusScanSummary ScanBus(TModbusMaster& master, ICaller* caller, const BusLine& line,
                       const BusScanOptions& options, IOperationContext& context,
                       const std::function<void(const BusScanFind&)>& found);

}  // namespace tarvo
