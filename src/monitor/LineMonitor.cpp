/*
 * Runs a listen-only session on a thread of its own. Start spawns Run, which makes and opens the
 * port and may first search the line's format. Listen then feeds read slices into a HeardLine
 * until stop_ is set or the port fails. HeardLine's callbacks, Count and Keep, update the status,
 * module knowledge and figures under mutex_ and write entries to the ring. The public getters copy
 * that state under the same mutex from other threads, while stop_ and finished_ are atomics read
 * without it.
 */
#include "LineMonitor.h"

#include <chrono>

#include "module/LineMaster.h"
#include "net/TcpLinkPort.h"
#include "net/TcpListenPort.h"
#include "serial/PosixListenPort.h"

namespace tarvo {
namespace {

// Each Read waits at most this long, so stop_ is checked and the finder is told of silence about
// twenty times a second.
constexpr int kReadSliceMs = 50;

// Monotonic time stamps every byte read; the system clock only gives records their wall time.
int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t SystemMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Modbus TCP gives no port, which Run reports as no line to listen to.
std::unique_ptr<IListenPort> MakeListenPort(const BusLine& line) {
    switch (line.link) {
        case LinkKind::Serial:
            return std::make_unique<PosixListenPort>();
        case LinkKind::RtuTcp:
            return std::make_unique<TcpListenPort>();
        case LinkKind::ModbusTcp:
            break;
    }
    return nullptr;
}

// An empty makePort falls back to MakeListenPort.
LineMonitor::LineMonitor(size_t recordCapacity, PortMaker makePort)
    : makePort_(makePort ? std::move(makePort) : PortMaker(MakeListenPort)),
      ring_(recordCapacity) {}

LineMonitor::~LineMonitor() {
    // Joins the thread so that its callbacks, which use this, never run after destruction.
    Stop();
}

bool LineMonitor::Start(const BusLine& line, bool findLine, int64_t searchLimitMicros) {
    if (Running()) return false;
    // A finished thread is still joinable and must be joined before thread_ is assigned again, or
    // std::terminate is called.
    if (thread_.joinable()) thread_.join();
    stop_ = false;
    finished_ = false;
    {
        std::lock_guard lock(mutex_);
        // Each start clears the previous run's status and figures. The format shown is the given
        // one until a search replaces it.
        status_ = MonitorStatus{};
        status_.state = MonitorState::Opening;
        status_.format = line.format;
        figures_.Clear();
    }
    // line is copied into the thread. finished_ is set only after Run returns, so Running stays
    // true while the port closes.
    thread_ = std::thread([this, line, findLine, searchLimitMicros] {
        Run(line, findLine, searchLimitMicros);
        finished_ = true;
    });
    return true;
}

void LineMonitor::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void LineMonitor::SetState(MonitorState state) {
    std::lock_guard lock(mutex_);
    status_.state = state;
}

bool LineMonitor::Open(IListenPort& port, const BusLine& line, const std::string& device) {
    SerialSettings settings = LineSerialSettings(line.format, device);
    settings.openTimeoutMs = kDefaultConnectTimeoutMs;
    // Lets Stop cut short an open that is still waiting.
    settings.openCancelled = [this] { return stop_.load(); };
    std::string error;
    if (!port.Open(settings, &error)) {
        std::lock_guard lock(mutex_);
        status_.state = MonitorState::OpenFailed;
        status_.portError = error;
        return false;
    }
    std::lock_guard lock(mutex_);
    // Converter latency is read only for a serial link.
    if (line.link == LinkKind::Serial) status_.latency = ReadConverterLatency(device);
    return true;
}

void LineMonitor::Run(BusLine line, bool findLine, int64_t searchLimitMicros) {
    std::unique_ptr<IListenPort> port = makePort_(line);
    const std::string device = LineDevice(line);
    // A link kind with no port, or a line naming no device, ends the run as OpenFailed.
    if (!port || device.empty()) {
        std::lock_guard lock(mutex_);
        status_.state = MonitorState::OpenFailed;
        status_.portError = device.empty() ? "No such device" : "No line to listen to";
        return;
    }
    if (!Open(*port, line, device)) return;
    if (findLine) {
        SetState(MonitorState::Searching);
        LineSearch search(*port, SteadyMicros, [this] { return stop_.load(); });
        const LineSearchResult found = search.Run(device, line.format, searchLimitMicros,
                                                  [this](const LineFormat& f, long bytesHeard) {
                                                      std::lock_guard lock(mutex_);
                                                      status_.trying = f;
                                                      status_.search.bytesHeard = bytesHeard;
                                                  });
        {
            std::lock_guard lock(mutex_);
            status_.search = found;
        }
        if (!found.found) {
            // A lost port takes precedence over a stop, and a stop over not finding the line.
            SetState(!port->Active() ? MonitorState::PortLost
                     : stop_.load()  ? MonitorState::Stopped
                                     : MonitorState::NotFound);
            return;
        }
        // The found format replaces the given one, so the events and the status name the format
        // that was heard.
        line.format = found.format;
        std::lock_guard lock(mutex_);
        status_.format = found.format;
    }
    WriteEvent(LinkEvent::ListenStarted, line.format);
    SetState(MonitorState::Listening);
    Listen(*port);
    WriteEvent(LinkEvent::ListenStopped, line.format);
    port->Close();
}

void LineMonitor::Listen(IListenPort& port) {
    HeardLine heard([this](HeardEntry&& entry) { Keep(std::move(entry)); },
                    [this](const HeardFrame& frame) { Count(frame); });
    uint8_t buffer[512];
    bool lost = false;
    while (!stop_.load()) {
        const int n = port.Read(buffer, sizeof buffer, kReadSliceMs);
        const int64_t now = SteadyMicros();
        // A negative read means the port went away: the loop ends and the state becomes PortLost.
        if (n < 0) {
            lost = true;
            break;
        }
        if (n > 0) {
            {
                std::lock_guard lock(mutex_);
                status_.counts.bytes += n;
            }
            heard.Feed(buffer, static_cast<size_t>(n), now);
        }
        // Idle runs after every read, whether bytes came or not, so waiting frames and requests
        // time out on the same clock as the bytes.
        heard.Idle(now);
    }
    // Judges what is held and records a still-waiting request as unanswered before the state
    // changes.
    heard.Finish();
    SetState(lost ? MonitorState::PortLost : MonitorState::Stopped);
}

void LineMonitor::Count(const HeardFrame& frame) {
    std::lock_guard lock(mutex_);
    MonitorCounts& c = status_.counts;
    if (frame.role == FrameRole::Noise) {
        ++c.noiseRuns;
        c.noiseBytes += static_cast<long>(frame.bytes.size());
    } else {
        ++c.frames;
    }
}

int64_t LineMonitor::WallMicros(int64_t monoMicros) {
    // The offset between the clocks, taken again every second.
    if (wallOffsetAt_ < 0 || monoMicros - wallOffsetAt_ >= 1000000 || monoMicros < wallOffsetAt_) {
        const int64_t mono = SteadyMicros();
        wallOffsetMicros_ = SystemMicros() - mono;
        wallOffsetAt_ = mono;
    }
    return monoMicros + wallOffsetMicros_;
}

void LineMonitor::Keep(HeardEntry&& e) {
    TransactionRecord& r = e.record;
    r.wallMicros = WallMicros(r.monoMicros);
    std::shared_ptr<const TransactionDecoder> learnt;
    DecoderListener listener;
    {
        std::lock_guard lock(mutex_);
        // Only a change to a slave's knowledge bumps modulesVersion_ and copies the listener. The
        // listener is then called after the lock is released, so it may call back into the
        // monitor.
        if (modules_.Observe(e)) {
            ++modulesVersion_;
            learnt = modules_.DecoderFor(r.slave);
            listener = listener_;
        }
        figures_.Observe(e);
        MonitorCounts& c = status_.counts;
        // Broadcast exchanges (slave 0) are not counted among exchanges.
        if (r.heard == HeardAs::Exchange && r.slave != 0) ++c.exchanges;
        if (r.heard == HeardAs::RequestOnly) ++c.unanswered;
        if (r.heard == HeardAs::ReplyOnly) ++c.unasked;
    }
    if (learnt && listener) listener(r.slave, learnt);
    // The record is written last, after the listener has heard of any new decoder.
    ring_.Write(r, e.request.data(), e.request.size(), e.reply.data(), e.reply.size());
}

void LineMonitor::WriteEvent(LinkEvent event, const LineFormat& format) {
    TransactionRecord r;
    // A link event carries no frame bytes. Its latency fields come from the status read when the
    // port opened.
    r.kind = RecordKind::LinkEvent;
    r.event = event;
    r.baudRate = static_cast<int32_t>(format.baudRate);
    {
        std::lock_guard lock(mutex_);
        r.latencyMs = static_cast<int16_t>(status_.latency.timerMs);
        r.usbTty = static_cast<int16_t>(status_.latency.usbTty);
    }
    r.monoMicros = SteadyMicros();
    r.wallMicros = WallMicros(r.monoMicros);
    ring_.Write(r, nullptr, 0, nullptr, 0);
}

MonitorStatus LineMonitor::Status() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller reads it without holding the lock.
    return status_;
}

std::vector<SlaveSummary> LineMonitor::Figures() const {
    std::lock_guard lock(mutex_);
    return figures_.Summaries();
}

void LineMonitor::SetCatalogue(CatalogueChoice choice) {
    std::lock_guard lock(mutex_);
    // The version moves only when the choice actually changes.
    if (modules_.SetChoice(choice)) ++modulesVersion_;
}

CatalogueChoice LineMonitor::Catalogue() const {
    std::lock_guard lock(mutex_);
    return modules_.Choice();
}

std::shared_ptr<const TransactionDecoder> LineMonitor::DecoderFor(uint8_t slave) const {
    std::lock_guard lock(mutex_);
    return modules_.DecoderFor(slave);
}

uint64_t LineMonitor::ModulesVersion() const {
    std::lock_guard lock(mutex_);
    return modulesVersion_;
}

std::string LineMonitor::IdentityOf(uint8_t slave) const {
    std::lock_guard lock(mutex_);
    return modules_.IdentityOf(slave);
}

int32_t LineMonitor::FirmwareOf(uint8_t slave) const {
    std::lock_guard lock(mutex_);
    return modules_.FirmwareOf(slave);
}

void LineMonitor::SetDecoderListener(DecoderListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

}  // namespace tarvo
