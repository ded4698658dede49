// monitor-line: a replayed line of the project's own heard through a pty
// and printed decoded, the exchanges paired as they were on the line, the
// record and the capture written (tshark reads the capture with the values
// the monitor printed), the line's settings found from its traffic, and
// not one byte sent back.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstring>
#include <map>

#include "CliRunner.h"
#include "modbus/PtyPair.h"
#include "module/LineMaster.h"
#include "monitor/GatewayEnd.h"
#include "monitor/LineFeeder.h"
#include "monitor/MonitorRun.h"
#include "record/CapturePackets.h"
#include "record/TsharkFields.h"

namespace tarvo::test {
namespace {

// Each test gets its own temporary config home; these runs are never pointed at a simulator.
QProcessEnvironment Environment(const QTemporaryDir& dir) {
    return CliEnvironment(dir.path().toStdString());
}

// Waits for the monitor to have set the pty to `format`: it listens then.
bool WaitListening(const PtyPair& pty, const LineFormat& format) {
    const SerialSettings wanted = LineSerialSettings(format, "");
    // Compares only baud rate and parity, the two things that tell this format from the factory
    // settings.
    return WaitFor(
        [&] {
            const SerialSettings s = FarEndSettings(pty.MasterFd());
            return s.baudRate == wanted.baudRate && s.parityCode == wanted.parityCode;
        },
        10000);
}

// The monitor's --json output is one object per line; a line that is not valid JSON gives an empty
// object here, not a failure.
std::vector<QJsonObject> JsonLines(const QString& out) {
    std::vector<QJsonObject> lines;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        lines.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    return lines;
}

// Upper-case hex bytes separated by spaces, e.g. {0x01, 0x03} gives "01 03", the form the monitor
// prints a request or a reply in.
QString Hex(const std::vector<uint8_t>& bytes) {
    QString text;
    for (uint8_t b : bytes) {
        if (!text.isEmpty()) text += ' ';
        text += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

// Two registers a value, high word first, as the monitor prints plain values.
QString ValuesOfWords(const QString& words, int values) {
    const QStringList w = words.split(',');
    QStringList texts;
    // Stops at `values` or when the words run out, so a trailing odd word is ignored.
    for (int i = 0; i < values && 2 * i + 1 < w.size(); ++i) {
        // E.g. words "16672,0" give bits 0x41200000, the float 10, printed as "10".
        const uint32_t bits = w[2 * i].toUInt() << 16 | w[2 * i + 1].toUInt();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
        texts << QString::fromLatin1(text);
    }
    return texts.join(' ');
}

TEST(CliMonitorLine, PrintsWhatItHearsPairedAsOnTheLineAndWritesTheRecordTsharkReads) {
    QTemporaryDir dir;
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const QString csv = dir.filePath("heard.csv"), capture = dir.filePath("heard.pcapng");
    auto cli = StartCli(
        {"--port", QString::fromStdString(pty.SlavePath()), "--baud", "19200", "--parity", "even",
         "--json", "--record", csv, "--capture", capture, "monitor-line", "--seconds", "8"},
        Environment(dir));
    // The default format matches the --baud and --parity given to the monitor above.
    LineFormat format;  // 19200 8E1
    ASSERT_TRUE(WaitListening(pty, format));
    const ReplayLine replay = MakeReplayLine({5, 400});
    LineFeeder feeder(pty.MasterFd(), LineSerialSettings(format, ""), true);
    FeedOptions quick;
    quick.maxGapMicros = 3000;
    feeder.Stream(replay, quick);
    const CliResult result = WaitCli(*cli);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The monitor only listens: the feeder must read back no byte at all.
    EXPECT_EQ(feeder.BytesBack(), 0);

    // The line's own pairs, by their frames (a read may be repeated alike).
    std::map<std::pair<QString, QString>, int> pairs;
    std::map<int, QString> requestOf;
    int pairCount = 0;
    for (const ReplayFrame& f : replay.frames) {
        if (f.kind == ReplayKind::Request) requestOf[f.exchange] = Hex(f.bytes);
        // A reply with a negative exchange belongs to no request and is not counted as a pair.
        if (f.kind == ReplayKind::Reply && f.exchange >= 0) {
            ++pairs[{requestOf[f.exchange], Hex(f.bytes)}];
            ++pairCount;
        }
    }
    std::vector<QJsonObject> entries = JsonLines(result.out);
    ASSERT_FALSE(entries.empty());
    // The last line is the summary; it is removed so that only heard frames are left in entries.
    const QJsonObject summary = entries.back()["summary"].toObject();
    entries.pop_back();
    EXPECT_EQ(summary["slaves"].toArray().size(), 5);
    std::map<QString, int> pairings;
    int matched = 0;
    for (const QJsonObject& e : entries) {
        ++pairings[e["pairing"].toString()];
        if (e["pairing"] != "exchange" || e["reply"].toString().isEmpty()) continue;
        if (e["result"] == "校验错误") continue;  // a damaged reply
        const std::pair<QString, QString> pair{e["request"].toString(), e["reply"].toString()};
        // Each pair the monitor printed must be one the replay sent, and never more often than it
        // was sent.
        EXPECT_GT(pairs[pair]--, 0)
            << pair.first.toStdString() << " / " << pair.second.toStdString();
        ++matched;
    }
    // With none printed twice, equal counts mean every replayed exchange was printed as one.
    EXPECT_EQ(matched, pairCount);
    // The replay also holds requests left unanswered and noise, and the monitor must tell both
    // apart from exchanges.
    EXPECT_GT(pairings["request-only"], 0);
    EXPECT_GT(pairings["noise"], 0);

    // The record: a row each (and the start and end of listening).
    QFile record(csv);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(record.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(rows.size(), qsizetype(1 + entries.size() + 2));

    // The capture: every request the monitor printed, in order, with its
    // function and first register; a plain read's values as printed.
    const QStringList malformed = Tshark({"-r", capture, "-Y", "_ws.malformed"});
    EXPECT_TRUE(malformed.isEmpty()) << malformed.join('\n').toStdString();
    std::map<int, QStringList> requests, replies;
    std::vector<int> order;
    for (const QString& line : ModbusFields(capture)) {
        const QStringList f = line.split('\t');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        const int id = f[0].toInt();
        // A field equal to 502 marks a reply; a reply and its request share the id in field 0,
        // which is how they are joined below.
        if (f[1] == "502") {
            replies[id] = f;
        } else {
            requests[id] = f;
            order.push_back(id);
        }
    }
    // `at` walks the capture's requests in step with the printed entries that have a request, so
    // order is checked as well as content.
    size_t at = 0, valuesCompared = 0;
    for (const QJsonObject& e : entries) {
        if (e["request"].toString().isEmpty()) continue;
        ASSERT_LT(at, order.size());
        const QStringList& q = requests[order[at]];
        const int function = e["function"].toInt();
        EXPECT_EQ(q[2].toInt(), CaptureFunction(uint8_t(function)));
        EXPECT_EQ(q[3].toInt(), e["start"].toInt());
        // Only these two slaves' read values are compared as plain floats, two registers each.
        const bool plain = e["slave"] == 3 || e["slave"] == 247;
        const bool read = function == 3 || function == 4 || function == 103;
        if (plain && read && e["result"] == "成功" && replies.count(order[at])) {
            // count is in registers; two registers make one value.
            EXPECT_EQ(ValuesOfWords(replies[order[at]][4], e["count"].toInt() / 2),
                      e["values"].toString());
            ++valuesCompared;
        }
        ++at;
    }
    EXPECT_EQ(at, order.size());
    // More than 20 compared values keep the value check from passing on too few.
    EXPECT_GT(valuesCompared, 20u);
}

TEST(CliMonitorLine, FindsTheLineFromItsTrafficAndSaysSo) {
    QTemporaryDir dir;
    PtyPair pty;
    auto cli = StartCli({"--port", QString::fromStdString(pty.SlavePath()), "--json",
                         "monitor-line", "--find-line", "--seconds", "10"},
                        Environment(dir));
    // Its first guess, the factory settings, set: a pty left as it was
    // would echo what is fed to it by itself.
    ASSERT_TRUE(WaitListening(pty, LineFormat{}));
    LineFormat truth;
    truth.baudRate = 38400;
    truth.parity = Parity::Odd;
    // The traffic runs at 38400 odd, not at the monitor's first guess, so the monitor has to find
    // it.
    PollingLine polling(pty.MasterFd(), LineSerialSettings(truth, ""), 100000);
    const CliResult result = WaitCli(*cli);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The first JSON line carries the line settings that were found.
    const QJsonObject line = JsonLines(result.out).front()["line"].toObject();
    EXPECT_EQ(line["baud"].toInt(), 38400);
    EXPECT_EQ(line["parity"].toString(), "odd");
    EXPECT_EQ(polling.BytesBack(), 0);
}

TEST(CliMonitorLine, ListensToAGatewayAndSendsItNothing) {
    QTemporaryDir dir;
    GatewayEnd gateway;
    auto cli = StartCli({"--tcp", QStringLiteral("127.0.0.1:%1").arg(gateway.Port()), "--json",
                         "monitor-line", "--seconds", "4"},
                        Environment(dir));
    // The monitor connects as a client; Accept gives the socket that the replay is fed into.
    const int fd = gateway.Accept();
    ASSERT_GE(fd, 0);
    const ReplayLine replay = MakeReplayLine({6, 100});
    LineFeeder feeder(fd, {}, false);
    FeedOptions quick;
    quick.maxGapMicros = 2000;
    feeder.Stream(replay, quick);
    const CliResult result = WaitCli(*cli);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    int exchanges = 0;
    for (const QJsonObject& e : JsonLines(result.out)) exchanges += e["pairing"] == "exchange";
    // More than 80 exchanges show that the replay was heard through the gateway, not just that the
    // run ended.
    EXPECT_GT(exchanges, 80);
    EXPECT_EQ(feeder.BytesBack(), 0);
}

struct Refused {
    const char* name;
    QStringList arguments;
    int exitCode;
};

class CliMonitorLineRefuses : public ::testing::TestWithParam<Refused> {};

// Exit 2 for a usage error, 1 for a port that cannot be opened; either way nothing goes to stdout.
TEST_P(CliMonitorLineRefuses, WhatItCannotListenTo) {
    QTemporaryDir dir;
    const CliResult result = RunCli(GetParam().arguments, Environment(dir));
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliMonitorLineRefuses,
    ::testing::Values(
        Refused{"modbus_tcp", {"--modbus-tcp", "127.0.0.1:502", "monitor-line"}, 2},
        Refused{"find_line_over_a_gateway",
                {"--tcp", "127.0.0.1:4001", "monitor-line", "--find-line"},
                2},
        Refused{"unknown_catalogue", {"--port", "COM1", "monitor-line", "--catalogue", "x"}, 2},
        Refused{"find_line_elsewhere", {"--port", "COM1", "scan", "--find-line"}, 2},
        Refused{"no_such_port", {"--port", "/dev/tarvo-no-such-port", "monitor-line"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::test
