// tarvo-cli through a gateway (the simulated module served over TCP): every
// command runs over RTU over TCP and Modbus TCP alike, the JSON names the
// link, and a refused, unknown or lost gateway ends the run with exit 1 and
// a message naming host and port.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <set>

#include "CliRunner.h"
#include "net/TcpConnect.h"
#include "support/FaultProxy.h"
#include "support/Ser2netProcess.h"
#include "support/UnresolvableHost.h"

namespace tarvo::test {
namespace {

const QString kCode = QStringLiteral("4004");

QString Where(int port) {
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// A port on 127.0.0.1 just let go: nobody listens on it (0 on failure).
int FreeLoopbackPort() {
    SimulatorProcess probe;
    std::string error;
    return probe.Start({"--tcp", "0"}, &error) ? probe.TcpPort() : 0;
}

struct GatewayCase {
    const char* option;  // --tcp or --modbus-tcp
    const char* kind;    // as the JSON names it
    const char* scheme;  // of the link name
};

TEST(CliGateway, IdentifiesAndSavesThroughEitherKindOfGateway) {
    for (const GatewayCase& c : {GatewayCase{"--tcp", "rtu-tcp", "tcp://"},
                                 GatewayCase{"--modbus-tcp", "modbus-tcp", "modbus-tcp://"}}) {
        SCOPED_TRACE(c.option);
        SimulatorProcess sim;
        std::vector<std::string> args = {"--tcp", "0"};
        if (std::string(c.option) == "--modbus-tcp") args.push_back("--modbus-tcp");
        std::string error;
        ASSERT_TRUE(sim.Start(args, &error)) << error;
        const QString gateway = Where(sim.TcpPort());
        const QProcessEnvironment environment = CliEnvironment(sim.ConfigHome(), kCode);

        const CliResult identify = RunCli({c.option, gateway, "--json", "identify"}, environment);
        ASSERT_EQ(identify.exitCode, 0) << identify.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(identify.out.toUtf8()).object();
        EXPECT_EQ(o["identity"].toString(), "KVT742-136");
        const QJsonObject link = o["link"].toObject();
        EXPECT_EQ(link["kind"].toString(), c.kind);
        EXPECT_EQ(link["host"].toString(), "127.0.0.1");
        EXPECT_EQ(link["tcpPort"].toInt(), sim.TcpPort());
        EXPECT_EQ(o["port"].toString(), c.scheme + gateway);

        QTemporaryDir dir;
        const QString file = dir.filePath("gateway.tarvo.json");
        const CliResult saved = RunCli({c.option, gateway, "save", file}, environment);
        ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QJsonObject line =
            QJsonDocument::fromJson(written.readAll()).object()["line"].toObject();
        EXPECT_EQ(line["port"].toString(), c.scheme + gateway) << "the file names the gateway";
        EXPECT_TRUE(sim.Stop());
    }
}

TEST(CliGateway, ARefusedOrUnknownGatewayIsALineErrorNamingHostAndPort) {
    SimulatorProcess sim;  // only for a configuration folder
    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    const int unused = FreeLoopbackPort();
    const QString unknown = QString::fromStdString(kUnresolvableHost) + ":4001";
    const struct {
        QStringList arguments;
        QString where;
        const char* reason;
    } cases[] = {
        {{"--tcp", Where(unused), "identify"}, Where(unused), "拒绝连接"},
        {{"--modbus-tcp", Where(unused), "read"}, Where(unused), "拒绝连接"},
        {{"--tcp", unknown, "identify"}, unknown, "找不到主机"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = RunCli(c.arguments, CliEnvironment(sim.ConfigHome(), kCode));
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(c.where)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.reason))) << result.err.toStdString();
    }
}

// A gateway that serves one client at a time closes a second one at once,
// the simulator without a word, ser2net saying "Port already in use": the
// message says so, naming the gateway, and does not blame the module.
TEST(CliGateway, ABusyGatewayIsSaidToHaveClosedTheConnectionAtOnce) {
    QTemporaryDir dir;
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--tcp", "0"}, &error)) << error;
    SimulatorProcess module;  // on a pty, behind ser2net
    ASSERT_TRUE(module.Start({}, &error)) << error;
    Ser2netProcess ser2net;
    const int ser2netPort = FreeLoopbackPort();
    const bool haveSer2net =
        !Ser2netProcess::Program().empty() &&
        ser2net.Start(module.DevicePath(), ser2netPort, dir.path().toStdString());
    struct Busy {
        int port;
        const char* said;  // what the gateway says, quoted
    };
    std::vector<Busy> gateways = {{sim.TcpPort(), nullptr}};
    if (haveSer2net) gateways.push_back({ser2netPort, "Port already in use"});
    for (const Busy& b : gateways) {
        SCOPED_TRACE(b.port);
        const int first = ConnectTcp("127.0.0.1", uint16_t(b.port), 2000, {}, &error);
        ASSERT_GE(first, 0) << error;
        const CliResult result =
            RunCli({"--tcp", Where(b.port), "identify"}, CliEnvironment(sim.ConfigHome()));
        ::close(first);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("网关 %1 接受连接后立即关闭了连接").arg(Where(b.port))))
            << result.err.toStdString();
        if (b.said)
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(b.said))) << result.err.toStdString();
        else
            EXPECT_TRUE(result.err.contains(QStringLiteral("另一个客户端")))
                << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral("错误代码"))) << result.err.toStdString();
    }
}

// A long monitor over a gateway rides through a drop as the window does (it
// ended at the first drop with exit 1): the loss is a row, the gateway is
// tried again, the module identified again before any value is read, and
// values go on within 2 s of the gateway taking connections again. Only
// --seconds ends the run.
TEST(CliGateway, AMonitorRidesThroughALostGatewayAndGoesOnOnceItIsBack) {
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const std::vector<std::string> serve = {"--tcp", std::to_string(port)};
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(serve, &error)) << error;
    QElapsedTimer run;
    run.start();
    auto cli = StartCli({"--tcp", Where(port), "monitor", "--seconds", "10"},
                        CliEnvironment(sim.ConfigHome()));
    QString out = ReadLines(*cli, 3, 20000);  // the header and two rows
    ASSERT_GE(out.count('\n'), 3) << out.toStdString();
    ASSERT_TRUE(sim.Stop());  // the gateway goes away: its connection ends
    out += ReadUntil(*cli, QStringLiteral("通讯中断"), 5000);
    ASSERT_TRUE(out.contains(QStringLiteral("\t通讯中断\n"))) << out.toStdString();
    QThread::msleep(1500);  // attempts fail meanwhile

    ASSERT_TRUE(sim.Start(serve, &error)) << error;  // takes connections from here
    QElapsedTimer back;
    back.start();
    QString after = ReadUntil(*cli, QStringLiteral("通讯恢复"), 8000);
    after += ReadLines(*cli, 1, 3000);
    const qint64 ms = back.elapsed();
    const QStringList lines = after.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << after.toStdString();
    EXPECT_TRUE(lines.last().contains(QRegularExpression(QStringLiteral("\\t\\d+\\.\\d\\t"))))
        << "values again: " << after.toStdString();
    std::printf("values again %lld ms after the gateway took connections\n",
                static_cast<long long>(ms));
    EXPECT_LT(ms, 2000);
    // The module was identified before anything else was asked.
    const std::vector<RecordedRequest> asked = sim.ReadRecord();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().fn, 103);
    EXPECT_EQ(asked.front().start, 24320);

    const CliResult result = WaitCli(*cli);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_GE(run.elapsed(), 9500) << "--seconds ended it, not the drop";
}

// The same with a line of modules (it said "在线" with no values while the
// gateway was away, and never connected again): each module is identified
// again before its values count.
TEST(CliGateway, ABusMonitorRidesThroughALostGatewayAndIdentifiesEachModuleAgain) {
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const std::vector<std::string> serve = {"--tcp", std::to_string(port), "--module",
                                            "1",     "--module",           "2"};
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(serve, &error)) << error;
    auto cli = StartCli({"--tcp", Where(port), "--timeout", "300", "--address", "1,2", "monitor",
                         "--seconds", "14"},
                        CliEnvironment(sim.ConfigHome()));
    QString out = ReadLines(*cli, 5, 20000);  // the header and two rounds
    ASSERT_GE(out.count('\n'), 5) << out.toStdString();
    ASSERT_TRUE(sim.Stop());
    out += ReadUntil(*cli, QStringLiteral("通讯中断"), 5000);
    ASSERT_TRUE(out.contains(QStringLiteral("\t通讯中断\n"))) << out.toStdString();
    QThread::msleep(1000);
    ASSERT_TRUE(sim.Start(serve, &error)) << error;
    QString after = ReadUntil(*cli, QStringLiteral("通讯恢复"), 8000);
    ASSERT_TRUE(after.contains(QStringLiteral("通讯恢复"))) << after.toStdString();
    const CliResult result = WaitCli(*cli);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = (out + after + result.out).split('\n', Qt::SkipEmptyParts);
    // No row says a module answers without its values, and both modules
    // gave values again.
    std::set<QString> backWithValues;
    bool back = false;
    for (const QString& line : lines) {
        const QStringList cells = line.split('\t');
        if (cells.size() == 2) {
            back = back || cells[1] == QStringLiteral("通讯恢复");
            continue;
        }
        if (cells.size() < 4 || cells[0] == QStringLiteral("time")) continue;
        const bool hasValue = cells[3].contains(QRegularExpression(QStringLiteral("^-?\\d")));
        if (cells[2] == QStringLiteral("在线")) {
            EXPECT_TRUE(hasValue) << line.toStdString();
            if (back && hasValue) backWithValues.insert(cells[1]);
        }
    }
    EXPECT_EQ(backWithValues, (std::set<QString>{"1", "2"})) << result.out.toStdString();
    // The restarted simulator's record: each module's identity asked
    // before its values.
    const std::vector<RecordedRequest> asked = sim.ReadRecord();
    for (int address : {1, 2}) {
        const auto first = std::find_if(asked.begin(), asked.end(), [&](const RecordedRequest& r) {
            return r.addr == address;
        });
        ASSERT_NE(first, asked.end()) << address;
        EXPECT_EQ(first->fn, 103) << address;
        EXPECT_EQ(first->start, 24320) << address;
    }

    // A run that ends with the gateway away fails, saying so.
    auto lost = StartCli({"--tcp", Where(port), "--address", "1,2", "monitor", "--seconds", "3"},
                         CliEnvironment(sim.ConfigHome()));
    ASSERT_GE(ReadLines(*lost, 3, 20000).count('\n'), 3);
    ASSERT_TRUE(sim.Stop());
    const CliResult ended = WaitCli(*lost);
    EXPECT_EQ(ended.exitCode, 1) << ended.err.toStdString();
    EXPECT_TRUE(ended.err.contains(Where(port))) << ended.err.toStdString();
}

// bench models only a serial line the tool knows: over Modbus TCP the line
// behind the gateway is not its own (it printed a model of --baud that said
// a read takes at least 64.7 ms beside a median of 0.0 ms); over RTU over
// TCP the model is of the gateway's serial line, and says so.
TEST(CliGateway, BenchModelsOnlyASerialLineTheToolKnows) {
    SimulatorProcess modbusTcp, rtuTcp;
    std::string error;
    ASSERT_TRUE(modbusTcp.Start({"--tcp", "0", "--modbus-tcp"}, &error)) << error;
    ASSERT_TRUE(rtuTcp.Start({"--tcp", "0"}, &error)) << error;
    const QProcessEnvironment environment = CliEnvironment(rtuTcp.ConfigHome());
    for (const char* baud : {"9600", "115200"}) {
        SCOPED_TRACE(baud);
        const CliResult mbap = RunCli(
            {"--modbus-tcp", Where(modbusTcp.TcpPort()), "--baud", baud, "bench", "--count", "20"},
            environment);
        ASSERT_EQ(mbap.exitCode, 0) << mbap.err.toStdString();
        EXPECT_FALSE(mbap.out.contains(QStringLiteral("线路模型："))) << mbap.out.toStdString();
        EXPECT_FALSE(mbap.out.contains(QStringLiteral("至少"))) << mbap.out.toStdString();
        EXPECT_TRUE(mbap.out.contains(QStringLiteral("没有线路模型"))) << mbap.out.toStdString();
        const CliResult json = RunCli({"--modbus-tcp", Where(modbusTcp.TcpPort()), "--baud", baud,
                                       "--json", "bench", "--count", "20"},
                                      environment);
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        EXPECT_EQ(o["link"].toString(), "modbus-tcp");
        EXPECT_FALSE(o.contains("wireRequestMs")) << json.out.toStdString();

        const CliResult rtu =
            RunCli({"--tcp", Where(rtuTcp.TcpPort()), "--baud", baud, "bench", "--count", "20"},
                   environment);
        ASSERT_EQ(rtu.exitCode, 0) << rtu.err.toStdString();
        EXPECT_TRUE(rtu.out.contains(QStringLiteral("网关串口线路模型（%1 bit/s）").arg(baud)))
            << rtu.out.toStdString();
    }
}

// What went on the wire and over which link: a Modbus TCP frame has an MBAP
// header and no CRC (-v printed RTU frames with one, the capture said "CRC
// 正确"), and a gateway's connection is no serial port ("打开串口 19200 bps").
TEST(CliGateway, TheLogAndTheCaptureSayWhatWentOnTheWireOfEachLink) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("run.pcapng");
    SimulatorProcess modbusTcp, rtuTcp;
    std::string error;
    ASSERT_TRUE(modbusTcp.Start({"--tcp", "0", "--modbus-tcp"}, &error)) << error;
    ASSERT_TRUE(rtuTcp.Start({"--tcp", "0"}, &error)) << error;
    const QProcessEnvironment environment = CliEnvironment(rtuTcp.ConfigHome());

    const CliResult mbap =
        RunCli({"--modbus-tcp", Where(modbusTcp.TcpPort()), "-v", "--capture", capture, "identify"},
               environment);
    ASSERT_EQ(mbap.exitCode, 0) << mbap.err.toStdString();
    // The identity read: transaction 1, length 6, unit 1, function 103.
    EXPECT_TRUE(mbap.err.contains(QStringLiteral("TX:00 01 00 00 00 06 01 67 5F 00 00 08 \n")))
        << mbap.err.toStdString();
    EXPECT_FALSE(mbap.err.contains(QStringLiteral("TX:01 67 5F 00 00 08 27 D0")));
    EXPECT_TRUE(mbap.err.contains(QStringLiteral("连接网关（Modbus TCP）")))
        << mbap.err.toStdString();
    EXPECT_FALSE(mbap.err.contains(QStringLiteral("串口"))) << mbap.err.toStdString();
    QFile packets(capture);
    ASSERT_TRUE(packets.open(QIODevice::ReadOnly));
    const QByteArray bytes = packets.readAll();
    EXPECT_TRUE(bytes.contains(QStringLiteral("Modbus TCP 功能码 0x67").toUtf8()));
    EXPECT_FALSE(bytes.contains("CRC"));

    const CliResult rtu = RunCli({"--tcp", Where(rtuTcp.TcpPort()), "-v", "identify"}, environment);
    ASSERT_EQ(rtu.exitCode, 0) << rtu.err.toStdString();
    EXPECT_TRUE(rtu.err.contains(QStringLiteral("连接网关（RTU over TCP，网关串口 19200 bps）")))
        << rtu.err.toStdString();
    EXPECT_TRUE(rtu.err.contains(QStringLiteral("TX:01 67 5F 00 00 08 27 D0 \n")));
}

// The transaction record's CSV as text (the byte-order mark taken off).
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF));
}

TEST(CliGateway, AConnectionTheGatewayEndsAndItsExceptionsAreSaidInWordsEverywhere) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("run.csv");
    const QString capture = dir.filePath("run.pcapng");
    const QStringList files = {"-v", "--record", csv, "--capture", capture, "identify"};

    // A gateway that resets the connection in the middle of every reply.
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--tcp", "0"}, &error)) << error;
    FaultProxy proxy;
    ProxyFaults resets;
    resets.resetPercent = 100;
    ASSERT_TRUE(proxy.Start(sim.TcpPort(), resets, &error)) << error;
    const QString gateway = Where(proxy.Port());
    const CliResult lost =
        RunCli(QStringList{"--tcp", gateway} + files, CliEnvironment(sim.ConfigHome()));
    EXPECT_EQ(lost.exitCode, 1) << lost.err.toStdString();
    const QString lostText = QStringLiteral("与网关 %1 的连接已断开").arg(gateway);
    EXPECT_TRUE(lost.err.contains(lostText)) << lost.err.toStdString();
    EXPECT_TRUE(ReadText(csv).contains(QStringLiteral(",连接已断开,")))
        << ReadText(csv).toStdString();
    QFile packets(capture);
    ASSERT_TRUE(packets.open(QIODevice::ReadOnly));
    EXPECT_TRUE(packets.readAll().contains(QStringLiteral("连接已断开").toUtf8()));

    // A Modbus TCP gateway whose module does not answer (exception 0x0B).
    SimulatorProcess silent;
    ASSERT_TRUE(silent.Start({"--tcp", "0", "--modbus-tcp", "--exception", "24320:11"}, &error))
        << error;
    const CliResult exception = RunCli(QStringList{"--modbus-tcp", Where(silent.TcpPort())} + files,
                                       CliEnvironment(silent.ConfigHome()));
    EXPECT_EQ(exception.exitCode, 1) << exception.err.toStdString();
    EXPECT_TRUE(ReadText(csv).contains(QStringLiteral("网关后的仪表无应答")))
        << ReadText(csv).toStdString();
    QFile exceptionPackets(capture);
    ASSERT_TRUE(exceptionPackets.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exceptionPackets.readAll().contains(QStringLiteral("网关后的仪表无应答").toUtf8()));

    // No result is ever a bare number, in the messages or the record.
    for (const CliResult* run : {&lost, &exception}) {
        EXPECT_TRUE(run->err.contains(QStringLiteral("网关")));
        EXPECT_FALSE(run->err.contains(QStringLiteral("错误代码"))) << run->err.toStdString();
    }
    EXPECT_FALSE(ReadText(csv).contains(QStringLiteral("错误代码")));
}

}  // namespace
}  // namespace tarvo::test
