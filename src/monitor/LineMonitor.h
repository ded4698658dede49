#pragma once
// A line monitor: listens to a line another master drives, on a thread of
// its own, and writes what it hears into a transaction record of its own
// (the same entries, views and files as the master's record): exchanges,
// unanswered requests, replies to no request heard, noise. It learns the
// modules it hears (HeardModules), keeps figures per slave (SlaveFigures)
// and may first find the line's rate and parity (LineSearch).
//
// It never writes: its port is opened for reading only and has no way to
// write (IListenPort). The window and the command line run the same one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HeardLine.h"
#include "HeardModules.h"
#include "LineSearch.h"
#include "SlaveFigures.h"
#include "modbus/TransactionRing.h"
#include "module/BusLine.h"
#include "serial/ConverterLatency.h"
#include "serial/ListenPort.h"

namespace tarvo {

enum class MonitorState : uint8_t {
    Idle,
    Opening,
    Searching,  // trying rates and parities
    Listening,
    OpenFailed,  // the port would not open (portError says why)
    NotFound,    // the search heard no frames at any rate and parity
    PortLost,    // the port or the gateway's connection went away
    Stopped,
};

struct MonitorCounts {
    long bytes = 0;  // read from the line
    long frames = 0;
    long exchanges = 0;
    long unanswered = 0;
    long unasked = 0;
    long noiseRuns = 0;
    long noiseBytes = 0;
};

struct MonitorStatus {
    MonitorState state = MonitorState::Idle;
    LineFormat format;        // listened to (as given, or found)
    LineFormat trying;        // while searching
    LineSearchResult search;  // while searching: the bytes heard so far
    MonitorCounts counts;
    ConverterLatency latency;
    std::string portError;
};

class LineMonitor {
  public:
    using PortMaker = std::function<std::unique_ptr<IListenPort>(const BusLine&)>;
    using DecoderListener =
        std::function<void(uint8_t slave, std::shared_ptr<const TransactionDecoder>)>;

    // A port for the line's link kind (MakeListenPort) unless `makePort`
    // is given (tests).
    explicit LineMonitor(size_t recordCapacity, PortMaker makePort = {});
    ~LineMonitor();
    LineMonitor(const LineMonitor&) = delete;
    LineMonitor& operator=(const LineMonitor&) = delete;

    // Opens the port of `line` at its format and listens; with `findLine`
    // first searches the rate and parity (for at most `searchLimitMicros`,
    // 0: until stopped). What comes of it shows in Status(). False while
    // it runs already.
    bool Start(const BusLine& line, bool findLine, int64_t searchLimitMicros = 0);
    // Ends listening: a request still waiting goes into the record as
    // unanswered, and the port is closed.
    void Stop();
    bool Running() const { return thread_.joinable() && !finished_.load(); }

    MonitorStatus Status() const;
    const TransactionRing& Record() const { return ring_; }
    TransactionRing& Record() { return ring_; }
    std::vector<SlaveSummary> Figures() const;

    void SetCatalogue(CatalogueChoice choice);
    CatalogueChoice Catalogue() const;
    std::shared_ptr<const TransactionDecoder> DecoderFor(uint8_t slave) const;
    // Counts every change to what a slave is decoded by.
    uint64_t ModulesVersion() const;
    std::string IdentityOf(uint8_t slave) const;
    int32_t FirmwareOf(uint8_t slave) const;
    // Told on the listening thread, before the entry that taught it goes
    // into the record, when what a slave is decoded by changes.
    void SetDecoderListener(DecoderListener listener);

  private:
    void Run(BusLine line, bool findLine, int64_t searchLimitMicros);
    bool Open(IListenPort& port, const BusLine& line, const std::string& device);
    void Listen(IListenPort& port);
    void Count(const HeardFrame& frame);
    void Keep(HeardEntry&& entry);
    void WriteEvent(LinkEvent event, const LineFormat& format);
    void SetState(MonitorState state);
    int64_t WallMicros(int64_t monoMicros);

    PortMaker makePort_;
    TransactionRing ring_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};

    mutable std::mutex mutex_;
    MonitorStatus status_;
    HeardModules modules_;
    SlaveFigures figures_;
    uint64_t modulesVersion_ = 0;
    DecoderListener listener_;

    // The listening thread's own.
    int64_t wallOffsetMicros_ = 0;
    int64_t wallOffsetAt_ = -1;
};

// A port for `line`'s link kind: a tty for a serial port, a TCP connection
// for RTU over TCP; none for Modbus TCP, whose gateway forwards requests
// and answers and has no line to hear.
std::unique_ptr<IListenPort> MakeListenPort(const BusLine& line);

}  // namespace tarvo
