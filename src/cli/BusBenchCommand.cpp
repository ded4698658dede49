// bench --address LIST: N rounds of the modules read in turn as fast as the
// line answers; the round period against the wire model (each module's gap,
// request characters and its response time as the record measured it) and
// each module's figures.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include "BusSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/WireTime.h"
#include "texts/BusTexts.h"

namespace tarvo::cli {
namespace {

// How long each Take waits for a message; the cancel flag is looked at again after each wait, so a
// signal is seen within about this many milliseconds.
constexpr int kWakeMs = 50;

// The polling reads since `from`, from the master's record.
RecordStats PollsSince(TModbusMaster& master, uint64_t from) {
    // Only transactions flagged background are counted, and the sequence mark taken before polling
    // leaves out whatever the opening recorded.
    RecordStats stats;
    std::vector<TransactionRecord> records;
    master.Record().CopySince(from, &records, SIZE_MAX);
    for (const TransactionRecord& r : records)
        if (r.kind == RecordKind::Transaction && r.background) stats.Add(r);
    return stats;
}

}  // namespace

int RunBusBench(const CliRequest& request, SignalContext& context) {
    BusSession bus(request);
    if (const int code = bus.Open(context); code != kExitDone) return code;
    TModbusMaster& master = bus.Session().Master();
    const uint64_t mark = master.Record().NextSequence();
    QElapsedTimer clock;
    clock.start();
    // Interval 0 lets each round follow the last as fast as the line answers, so the measured
    // period is the line's own.
    bus.StartPolling(0);
    // A round is timed from its first message to the next round's first.
    uint64_t firstRound = 0, lastRound = 0;
    qint64 firstMs = 0, lastMs = 0;
    while (!context.Cancelled()) {
        MeasurementMessage message;
        // A wait that timed out, or another module's message of the round already seen, is
        // skipped: only the first message of each new round is timed.
        if (!bus.Queue().Take(kWakeMs, &message) || message.round == lastRound) continue;
        // Zero stands for no round seen yet.
        if (firstRound == 0) {
            firstRound = message.round;
            firstMs = clock.elapsed();
        }
        lastRound = message.round;
        lastMs = clock.elapsed();
        // Example: with --count 5 and round 3 the first seen, the loop ends on round 8, giving
        // five whole periods from round 3's first message to round 8's.
        if (lastRound - firstRound >= uint64_t(request.count)) break;
    }
    bus.StopPolling();
    if (context.Cancelled()) return Fail(request, kExitCancelled, {});
    const RecordStats stats = PollsSince(master, mark);
    // Example: 1000 ms between round 3's first message and round 8's gives 5 rounds at 200 ms
    // each; no whole round gives 0.
    const int rounds = int(lastRound - firstRound);
    const double roundMs = rounds > 0 ? double(lastMs - firstMs) / rounds : 0;
    double modelMs = 0;
    QJsonArray modules;
    for (const BusPollEntry& entry : bus.Plan().Entries()) {
        const uint8_t slave = entry.module.slave;
        const double p50 = stats.SlavePercentileMs(slave, 50);
        // A module adds its turn to the model only when online and with a measured median; a
        // silent or replaced one adds nothing.
        if (entry.state == BusModuleState::Online && p50 >= 0)
            modelMs +=
                PollTurnMs(LiveValuesWireTime(request.line.format, request.line.delayBeforeSendMs,
                                              PollValueCount(entry.module)),
                           p50);
        modules.append(
            QJsonObject{{"address", slave},
                        {"state", BusStateWord(entry.state)},
                        {"answers", qint64(stats.SlaveCount(slave, RecordOutcome::Ok))},
                        {"timeouts", qint64(stats.SlaveCount(slave, RecordOutcome::Timeout))},
                        {"crcErrors", qint64(stats.SlaveCount(slave, RecordOutcome::CrcError))},
                        {"p50", p50},
                        {"p99", stats.SlavePercentileMs(slave, 99)}});
        if (!request.json)
            PrintOut(QString::fromStdString(BusModuleStatsSentence(slave, stats) + " · " +
                                            BusStateSentence(entry)));
    }
    if (request.json) {
        HoldJsonResult(QJsonObject{
            {"rounds", rounds}, {"roundMs", roundMs}, {"modelMs", modelMs}, {"modules", modules}});
        return kExitDone;
    }
    // The ratio is printed as 0 when no module gave a model, rather than dividing by zero.
    PrintOut(CliText("BenchCommand",
                     "%1 轮，每轮 %2 ms；线路模型（各仪表的帧间隔、请求字符和实测应答时间）%3 ms，"
                     "实测为模型的 %4 倍")
                 .arg(rounds)
                 .arg(QString::number(roundMs, 'f', 1), QString::number(modelMs, 'f', 1),
                      QString::number(modelMs > 0 ? roundMs / modelMs : 0, 'f', 2)));
    return kExitDone;
}

}  // namespace tarvo::cli
