#pragma once
// Finding a module whose rate, parity or address is not known: every rate of
// the rate table with even, no and odd parity and one stop bit, first at
// address 1 and at the address of the settings, then, when asked, at every
// address 1 to 247. Each probe is the identity read of connecting, waiting
// only as long as the reply takes on the line plus a margin and never
// re-sent; the master keeps the line silent between probes. Only an identity
// text of this family counts as the module; anything else that answers is
// reported as another device, with what it sent. Used alike by the window
// and the command-line tool.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "module/OperationContext.h"

namespace tarvo {

// Waited beyond the reply's wire time: the module's turn-around, the request
// still leaving a converter (9 ms for 8 bytes at 9600 bit/s), a USB
// converter's latency. Against a module paced to the rate a whole scan at
// address 1 takes about 2 s and a sweep of 247 addresses at 19200 about 10 s
// (bench/scan).
constexpr int kScanMarginMs = 25;
// Through a gateway the reply also crosses the network and the gateway's
// batching of serial bytes into TCP segments (ser2net holds them up to 20 ms
// by default).
constexpr int kGatewayScanMarginMs = 150;
constexpr uint8_t kLastSlaveAddress = 247;

struct ScanOptions {
    // The port, named as a line's port is ("COM1" or a device path such as
    // /dev/serial/by-id/...).
    std::string port = "COM1";
    uint8_t settingsAddress = 1;  // tried after address 1 on every line
    bool allAddresses = false;    // then every address on every line
    uint16_t delayBeforeSendMs = kDefaultDelayBeforeSendMs;
    int marginMs = kScanMarginMs;
    // The lines to try, in this order; empty: ScanOrder().
    std::vector<LineFormat> lines;
    // On whose behalf the probes run (logged and shown unless background);
    // may be null.
    ICaller* caller = nullptr;
};

struct ScanFind {
    bool module = false;  // this family's identity; otherwise another device
    uint8_t address = 0;
    LineFormat line;
    std::string identity;        // the identity text read (also another model's)
    int32_t firmware = 0;        // module only
    std::vector<uint8_t> reply;  // the last reply's bytes as they came
};

constexpr int32_t kScanDone = 1;
constexpr int32_t kScanCancelled = -4;  // by the user, or the window closing
constexpr int32_t kScanPortError = -2;  // the port opened at no line setting

struct ScanSummary {
    int32_t result = kScanDone;
    int probes = 0;
    int modules = 0;
    int others = 0;
    // Line settings the port refused (a converter without the rate), with
    // the system's reason; all of them when result is kScanPortError.
    std::vector<std::pair<LineFormat, std::string>> skipped;
    // The system's reason the port could not be put back at the line it was
    // found at; empty when it was (or when it was found closed and closed again).
    std::string restoreError;
};

// The scan of `line`'s port, from the address of the settings and the
// line's delay before send. A network link's gateway fixes its serial line:
// only its rate is tried (the address sweep remains), with the gateway's
// margin.
ScanOptions LineScanOptions(const BusLine& line, uint8_t settingsAddress);

// The lines in the order they are tried: rates of the table in order, each
// with even, no and odd parity (the module's default first), one stop bit.
std::vector<LineFormat> ScanOrder();

// Milliseconds a probe waits for the identity reply at `line`.
int ProbeTimeoutMs(const LineFormat& line, int marginMs);

// Runs the scan through `master`: its port is reopened at each line tried,
// then put back where it was found (reopened at its line, or closed again
// when it was closed), its time-out and retry count restored.
// `found` is called at once for each module and each other device. Polling
// must not run meanwhile. Stops before the next probe once the context is
// cancelled or the master aborted.
ScanSummary ScanForModules(TModbusMaster& master, const ScanOptions& options,
                           IOperationContext& context,
                           const std::function<void(const ScanFind&)>& found);

}  // namespace tarvo
