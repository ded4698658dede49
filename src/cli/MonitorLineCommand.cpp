// monitor-line: listens to a line another master drives and never sends a
// byte. Each exchange heard is printed decoded as it comes (a JSON line
// each with --json), its frames with -v; the figures per slave and the
// counts come at the end. With --find-line the line's rate and parity are
// found from its traffic first.
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <map>
#include <thread>

#include "CliRecorder.h"
#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/LineMaster.h"
#include "module/StatusQueryTracker.h"
#include "monitor/LineMonitor.h"
#include "texts/MonitorTexts.h"
#include "texts/RecordStatsTexts.h"
#include "texts/RecordTexts.h"

namespace tarvo::cli {
namespace {

// The main loop sleeps this long between looks, so new entries, a cancel and the time limit are
// each noticed within about 50 ms.
constexpr int kWakeMs = 50;  // how soon entries, a signal or the end are noticed

// NotHeard breaks out of the switch to the same "event" word as any value the switch does not
// list.
const char* PairingWord(HeardAs heard) {
    switch (heard) {
        case HeardAs::Exchange:
            return "exchange";
        case HeardAs::RequestOnly:
            return "request-only";
        case HeardAs::ReplyOnly:
            return "reply-only";
        case HeardAs::Noise:
            return "noise";
        case HeardAs::NotHeard:
            break;
    }
    return "event";
}

// A negative figure means the monitor has none, so JSON gets null instead of a number.
QJsonValue Ms(double ms) {
    return ms < 0 ? QJsonValue() : QJsonValue(ms);
}

// Text output shows a missing figure as "-" and others with one decimal, e.g. 12.34 gives "12.3".
QString MsText(double ms) {
    return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 1);
}

// Prints what the monitor wrote, decoded by what it knows of each slave.
class HeardPrinter {
  public:
    // Holds references only, so the request and the monitor must outlive the printer.
    HeardPrinter(const CliRequest& request, const LineMonitor& monitor)
        : request_(request), monitor_(monitor) {}

    // The position CopySince returns becomes next_, so the next call starts where this one stopped
    // and no entry is printed twice.
    void TakeNew() {
        std::vector<TransactionRecord> records;
        next_ = monitor_.Record().CopySince(next_, &records, SIZE_MAX);
        for (const TransactionRecord& r : records) Print(r);
    }

  private:
    // Decoders are cached per slave; a change in the monitor's modules version drops them all, so
    // each slave gets a fresh decoder from the monitor on its next entry.
    const TransactionDecoder& DecoderFor(uint8_t slave) {
        const uint64_t version = monitor_.ModulesVersion();
        if (version != version_) {
            decoders_.clear();
            version_ = version;
        }
        auto& decoder = decoders_[slave];
        if (!decoder) decoder = monitor_.DecoderFor(slave);
        return *decoder;
    }

    // The tracker takes every entry, link events included, before they are skipped, and its answer
    // tells Decode whether the entry holds status words.
    void Print(const TransactionRecord& r) {
        const bool statusWords = tracker_.Take(r);
        if (r.kind == RecordKind::LinkEvent) return;
        std::vector<uint8_t> request, reply;
        monitor_.Record().FramesOf(r, &request, &reply);
        const std::vector<DecodedValue> decoded =
            DecoderFor(r.slave).Decode(r, statusWords, &reply);
        if (request_.json) {
            PrintJson(QJsonObject{{"time", DateTimeText(r)},
                                  {"pairing", PairingWord(r.heard)},
                                  {"slave", r.slave},
                                  {"function", r.function},
                                  {"functionName", RecordFunctionText(r)},
                                  {"start", r.start},
                                  {"count", r.count},
                                  {"params", RegistersText(decoded)},
                                  {"values", ValuesText(decoded)},
                                  {"result", OutcomeText(r)},
                                  {"responseMs", Ms(r.responseMicros / 1000.0)},
                                  {"request", HexText(request)},
                                  {"reply", HexText(reply)}});
        } else {
            // Without --json the decoded entry goes to stdout as one text line.
            PrintOut(RecordLineText(r, decoded));
        }
        // With -v the raw request and reply frames follow on stderr, so stdout keeps only the
        // decoded lines or JSON.
        if (!request_.verbose) return;
        if (!request.empty()) PrintErr(QStringLiteral("TX:") + HexText(request));
        if (!reply.empty()) PrintErr(QStringLiteral("RX:") + HexText(reply));
    }

    const CliRequest& request_;
    const LineMonitor& monitor_;
    // The first position asked of the record; TakeNew moves it forward.
    uint64_t next_ = 1;
    // Compared with ModulesVersion to know when decoders_ is stale.
    uint64_t version_ = 0;
    std::map<uint8_t, std::shared_ptr<const TransactionDecoder>> decoders_;
    StatusQueryTracker tracker_;
};

// Fills the slave line's eight placeholders in order; the three millisecond figures go through
// MsText, so a missing one shows as "-".
QString SlaveText(const SlaveSummary& s) {
    return CliText("MonitorLine",
                   "从站%1：轮询周期 %2 ms，应答时间 p50 %3 / p99 %4 ms，应答 %5，异常 %6，"
                   "无应答 %7，无请求 %8")
        .arg(s.slave)
        .arg(MsText(s.pollMs), MsText(s.responseP50Ms), MsText(s.responseP99Ms))
        .arg(s.exchanges)
        .arg(s.exceptions)
        .arg(s.unanswered)
        .arg(s.unasked);
}

// Identity and firmware come from the monitor at the moment of the summary, so they reflect
// whatever it has learned of the slave by the end.
QJsonObject SlaveJson(const LineMonitor& monitor, const SlaveSummary& s) {
    return QJsonObject{{"slave", s.slave},
                       {"identity", QString::fromStdString(monitor.IdentityOf(s.slave))},
                       {"firmware", monitor.FirmwareOf(s.slave)},
                       {"requests", qint64(s.requests)},
                       {"exchanges", qint64(s.exchanges)},
                       {"exceptions", qint64(s.exceptions)},
                       {"unanswered", qint64(s.unanswered)},
                       {"unasked", qint64(s.unasked)},
                       {"pollMs", Ms(s.pollMs)},
                       {"responseP50Ms", Ms(s.responseP50Ms)},
                       {"responseP99Ms", Ms(s.responseP99Ms)},
                       {"responseMaxMs", Ms(s.responseMaxMs)}};
}

// The rate, the parity word and the combined text of one line format, shared by the summary and by
// the found-line message.
QJsonObject FormatJson(const LineFormat& format) {
    return QJsonObject{{"baud", qint64(format.baudRate)},
                       {"parity", ParityWord(format.parity)},
                       {"text", QString::fromStdString(LineFormatText(format))}};
}

// The figures per slave and the counts, at the end.
void PrintSummary(const CliRequest& request, const LineMonitor& monitor) {
    // One status snapshot supplies both the format and the counts, so the two agree.
    const MonitorStatus status = monitor.Status();
    const MonitorCounts& c = status.counts;
    // JSON gives a single object under "summary", with the per-slave figures in an array.
    if (request.json) {
        QJsonArray slaves;
        for (const SlaveSummary& s : monitor.Figures()) slaves.append(SlaveJson(monitor, s));
        PrintJson(QJsonObject{{"summary", QJsonObject{{"line", FormatJson(status.format)},
                                                      {"bytes", qint64(c.bytes)},
                                                      {"frames", qint64(c.frames)},
                                                      {"exchanges", qint64(c.exchanges)},
                                                      {"unanswered", qint64(c.unanswered)},
                                                      {"unasked", qint64(c.unasked)},
                                                      {"noiseRuns", qint64(c.noiseRuns)},
                                                      {"noiseBytes", qint64(c.noiseBytes)},
                                                      {"slaves", slaves}}}});
        // JSON carries no recorder stats.
        return;
    }
    // Text goes to stderr: one line per slave, then the byte, frame and noise counts, then the
    // recorder's stats when one is attached.
    for (const SlaveSummary& s : monitor.Figures()) PrintErr(SlaveText(s));
    PrintErr(CliText("MonitorLine", "字节 %1，帧 %2，噪声 %3 段 %4 字节")
                 .arg(c.bytes)
                 .arg(c.frames)
                 .arg(c.noiseRuns)
                 .arg(c.noiseBytes));
    if (request.recorder)
        PrintErr(QStringLiteral("stats: ") + StatsText(request.recorder->Stats()));
}

// Any other word, the empty one included, lets each module's identity choose its catalogue.
CatalogueChoice ChoiceOf(const QString& catalogue) {
    if (catalogue == "older") return CatalogueChoice::Older;
    if (catalogue == "newer") return CatalogueChoice::Newer;
    return CatalogueChoice::FromIdentity;
}

// What the monitor's state calls for: nothing while it listens (or
// searches); the exit code once it ended by itself.
int Ended(const CliRequest& request, const MonitorStatus& status) {
    // -1 means the monitor has not ended by itself; Listening, Searching and every other state
    // land in default.
    switch (status.state) {
        case MonitorState::OpenFailed:
            return Fail(request, kExitModule, PortOpenMessage(request.line, status.portError));
        case MonitorState::NotFound:
            return Fail(request, kExitModule,
                        LineNotFoundText(status.search.bytesHeard, status.search.seconds,
                                         status.search.tried));
        case MonitorState::PortLost:
            return Fail(request, kExitModule, ListenLostText(request.line));
        default:
            return -1;
    }
}

// Said once the monitor listens: the settings found, a converter's latency.
void SayListening(const CliRequest& request, const MonitorStatus& status) {
    // The found rate and parity are reported only when they were searched for.
    if (request.findLine) {
        if (request.json)
            PrintJson(QJsonObject{{"line", FormatJson(status.format)},
                                  {"searchSeconds", status.search.seconds},
                                  {"tried", status.search.tried}});
        else
            PrintErr(LineFoundText(status.format, status.search.seconds, status.search.tried));
    }
    // Warns only when the converter's timer latency is above kHighLatencyMs.
    if (status.latency.timerMs > kHighLatencyMs)
        PrintErr(ListenLatencyText(status.latency.usbTty, status.latency.timerMs));
}

}  // namespace

int RunMonitorLine(const CliRequest& request, SignalContext& context) {
    // The monitor lives on this stack frame, so anything that points at it or its record must let
    // go before the function returns.
    LineMonitor monitor(kModuleRecordCapacity);
    // The catalogue choice is set before Start, so the first entries are already decoded by it.
    monitor.SetCatalogue(ChoiceOf(request.catalogue));
    CliRecorder* recorder = request.recorder;
    if (recorder) {
        // Nothing waits for a module: entries are named by the catalogue
        // chosen (or by what every module shares), each slave's by its own
        // as soon as what it is becomes known.
        recorder->SetDecoder(*monitor.DecoderFor(0));
        // Later, each slave's own decoder replaces the default in the recorder as soon as the
        // monitor learns what the slave is.
        monitor.SetDecoderListener(
            [recorder](uint8_t slave, std::shared_ptr<const TransactionDecoder> decoder) {
                recorder->SetSlaveDecoder(slave, *decoder);
            });
        recorder->AttachRing(&monitor.Record());
    }
    QElapsedTimer clock;
    clock.start();
    // A limit of 0 or less means no end time: endMs is -1 and the loop runs until a cancel or
    // until the monitor ends.
    const qint64 endMs = request.seconds > 0 ? qint64(request.seconds) * 1000 : -1;
    // The monitor receives the limit scaled by 1000, e.g. 10 s gives 10000 here and 10000000
    // there, or 0 when there is no limit.
    monitor.Start(request.line, request.findLine, endMs > 0 ? endMs * 1000 : 0);

    HeardPrinter printer(request, monitor);
    // The last format reported as being tried; it starts zeroed, so the first format tried is
    // printed.
    LineFormat tried{};
    bool listening = false;
    int code = -1;
    // Stops on an exit code from Ended, a cancel, or the time limit, whichever comes first.
    while (code < 0 && !context.Cancelled() && (endMs < 0 || clock.elapsed() < endMs)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWakeMs));
        const MonitorStatus status = monitor.Status();
        // With -v each new format the search moves to is printed once, with the bytes heard so
        // far.
        if (status.state == MonitorState::Searching && request.verbose &&
            !(status.trying == tried)) {
            tried = status.trying;
            PrintErr(LineTryingText(tried, status.search.bytesHeard));
        }
        // The flag makes sure the found settings and the latency warning are said only once.
        if (status.state == MonitorState::Listening && !listening) {
            listening = true;
            SayListening(request, status);
        }
        // Entries are printed before the state is judged, so what was heard before a port loss
        // still gets printed.
        printer.TakeNew();
        code = Ended(request, status);
    }
    // Stop comes before the last TakeNew, so entries written between the last wake and the stop
    // are printed too.
    monitor.Stop();
    printer.TakeNew();
    // Catches a state the monitor reached after the last wake.
    if (code < 0) code = Ended(request, monitor.Status());
    // With --find-line a run that never got to listen fails as not found, or exits as cancelled
    // when Ctrl-C ended it.
    if (code < 0 && request.findLine && !listening) {
        // The time ran out before the search found the line.
        const MonitorStatus status = monitor.Status();
        code = context.Cancelled()
                   ? kExitCancelled
                   : Fail(request, kExitModule,
                          LineNotFoundText(status.search.bytesHeard, status.search.seconds,
                                           status.search.tried));
    }
    // The recorder is detached from the ring before the monitor that owns the ring is destroyed on
    // return.
    if (recorder) recorder->AttachRing(nullptr);
    // A run that never listened prints no summary.
    if (listening) PrintSummary(request, monitor);
    if (code >= 0) return code;
    // With no error code, a Ctrl-C exit is told apart from reaching the time limit.
    return context.Cancelled() ? kExitCancelled : kExitDone;
}

}  // namespace tarvo::cli
