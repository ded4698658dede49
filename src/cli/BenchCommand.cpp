// bench: N reads of the live values, their response times as percentiles,
// and what the line itself costs (the wire-time model), so a technician sees
// how much a USB converter's latency adds. The model is of a serial line the
// tool knows: its own port's, or over RTU over TCP the gateway's (--baud);
// behind a Modbus TCP gateway the line is the gateway's own business.
#include <QJsonObject>

#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "modbus/RecordStats.h"
#include "module/WireTime.h"
#include "serial/ConverterLatency.h"
#include "texts/RecordStatsTexts.h"

namespace tarvo::cli {
namespace {

QString Ms(double ms) {
    return QString::number(ms, 'f', 1);
}

// The bench's reads, from the master's record.
RecordStats ReadsSince(TModbusMaster& master, uint64_t from) {
    RecordStats stats;
    std::vector<TransactionRecord> records;
    master.Record().CopySince(from, &records, SIZE_MAX);
    for (const TransactionRecord& r : records)
        if (r.kind == RecordKind::Transaction && r.function == 4) stats.Add(r);
    return stats;
}

// Where a median response time goes: the characters on the serial line the
// model is of, and the rest.
QString MedianText(bool gateway, double p50, const WireTime& wire) {
    if (!gateway)
        return CliText(
                   "BenchCommand",
                   "应答时间中位数 %1 ms，其中应答字符 %2 ms，其余 %3 ms 为仪表处理和转换器延迟")
            .arg(Ms(p50), Ms(wire.replyMs), Ms(std::max(0.0, p50 - wire.replyMs)));
    // Over a transparent gateway the request crosses the serial line too
    // before the module can answer.
    const double line = wire.requestMs + wire.replyMs;
    // Faster than the characters can cross that line: it is not at --baud
    // (or there is no serial line behind the gateway at all).
    if (p50 < line)
        return CliText("BenchCommand",
                       "应答时间中位数 %1 ms，短于网关串口上请求和应答字符的 %2 ms："
                       "网关的串口速率可能不是 --baud 所给的速率")
            .arg(Ms(p50), Ms(line));
    return CliText("BenchCommand",
                   "应答时间中位数 %1 ms，其中网关串口上的请求和应答字符 %2 ms，"
                   "其余 %3 ms 为仪表处理、网关和网络延迟")
        .arg(Ms(p50), Ms(line), Ms(std::max(0.0, p50 - line)));
}

void PrintModel(const BusLine& line, const WireTime& wire, const RecordStats& stats,
                const ConverterLatency& latency) {
    if (line.link == LinkKind::ModbusTcp) {
        PrintOut(CliText("BenchCommand",
                         "Modbus TCP网关与仪表之间的串口线路不由本软件设置，没有线路模型"));
        return;
    }
    const bool gateway = line.link == LinkKind::RtuTcp;
    const QString model =
        gateway ? CliText("BenchCommand",
                          "网关串口线路模型（%1 bit/s）：请求 %2 字节 %3 ms，应答 %4 字节 %5 ms，"
                          "帧间隔 %6 ms；一次读取至少 %7 ms")
                      .arg(line.format.baudRate)
                : CliText("BenchCommand",
                          "线路模型：请求 %1 字节 %2 ms，应答 %3 字节 %4 ms，帧间隔 %5 ms；"
                          "一次读取至少 %6 ms");
    PrintOut(model.arg(wire.requestBytes)
                 .arg(Ms(wire.requestMs))
                 .arg(wire.replyBytes)
                 .arg(Ms(wire.replyMs), Ms(wire.gapMs), Ms(wire.TotalMs())));
    const double p50 = stats.PercentileMs(RecordClass::Foreground, 50);
    if (p50 >= 0) PrintOut(MedianText(gateway, p50, wire));
    if (latency.timerMs >= 0)
        PrintOut(CliText("BenchCommand",
                         "USB转换器 ttyUSB%1 的延迟定时器：%2 ms（每个应答最多多等这么久）")
                     .arg(latency.usbTty)
                     .arg(latency.timerMs));
}

}  // namespace

int RunBench(const CliRequest& request, SignalContext& context) {
    if (!request.moduleAddresses.empty()) return RunBusBench(request, context);
    CliSession session(request);
    if (const int code = ConnectSession(session, request, context); code != kExitDone) return code;
    const uint8_t values = uint8_t(session.Info().channelCount + 2);
    TModbusMaster& master = session.Master();
    const uint64_t mark = master.Record().NextSequence();
    float read[16] = {};
    int failed = 0;
    for (int i = 0; i < request.count && !context.Cancelled(); ++i) {
        int32_t result = 0;
        if (!master.ReadInputValues(&session, session.Slave(), &result, values, 0, read)) ++failed;
    }
    if (context.Cancelled()) return Fail(request, kExitCancelled, {});
    const RecordStats stats = ReadsSince(master, mark);
    const WireTime wire =
        LiveValuesWireTime(request.line.format, request.line.delayBeforeSendMs, values);
    const ConverterLatency latency = ReadConverterLatency(session.Device().toStdString());
    if (request.json) {
        const auto percentile = [&](double p) {
            return stats.PercentileMs(RecordClass::Foreground, p);
        };
        QJsonObject o{{"reads", request.count},
                      {"failed", failed},
                      {"p50", percentile(50)},
                      {"p95", percentile(95)},
                      {"p99", percentile(99)},
                      {"max", stats.MaxMs(RecordClass::Foreground)},
                      {"link", LinkKindWord(request.line.link)},
                      {"latencyTimerMs", latency.timerMs}};
        // A wire-time model only of a serial line the tool knows.
        if (request.line.link != LinkKind::ModbusTcp) {
            o.insert("wireRequestMs", wire.requestMs);
            o.insert("wireReplyMs", wire.replyMs);
            o.insert("gapMs", wire.gapMs);
        }
        HoldJsonResult(o);
        return kExitDone;
    }
    PrintOut(CliText("BenchCommand", "%1 次读取 %2 个测量值，失败 %3 次")
                 .arg(request.count)
                 .arg(values)
                 .arg(failed));
    PrintOut(CliText("BenchCommand", "应答时间（请求最后一个字节到应答最后一个字节）：") +
             PercentilesText(stats, RecordClass::Foreground));
    PrintModel(request.line, wire, stats, latency);
    return kExitDone;
}

}  // namespace tarvo::cli
