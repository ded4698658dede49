// The window reaching the module through a gateway: Debian's ser2net bridging
// a loopback TCP port to the simulator's pty (RTU over TCP), and the
// simulator serving Modbus TCP itself. Every operation runs over the link; a
// gateway that goes away shows "通讯中断", and one that is back is used again
// within 2 s, the module identified again before anything else is sent.
// Bad hosts and ports are refused before anything is tried.
//
// With TARVO_SCREENSHOT_DIR set, pictures of the settings page with a gateway
// chosen and of the strip connected and after the drop are saved there.
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "connect_fixture.h"
#include "modbus/ModbusMaster.h"
#include "net/TcpConnect.h"
#include "paramdb/ParamDb.h"
#include "support/FaultProxy.h"
#include "support/Ser2netProcess.h"
#include "support/UnresolvableHost.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/LogView.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

constexpr int kWrite = 102;
// How soon after the gateway takes connections again the tool is back.
constexpr qint64 kBackWithinMs = 2000;

// A port on 127.0.0.1 nobody listens on (bound, then let go).
int FreeLoopbackPort() {
    std::string error;
    SimulatorProcess probe;
    return probe.Start({"--tcp", "0"}, &error) ? probe.TcpPort() : 0;
}

class GatewayWindow : public ConnectedWindow {
  protected:
    void SetUp() override {
        ConnectedWindow::SetUp();
        options.fileDialogs = &files;
        shots = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    }
    QString Strip() const { return form->Connection().ConnectionLabel->text(); }
    void Shot(QWidget* w, const char* name) {
        if (shots.isEmpty()) return;
        Pump(300);
        EXPECT_TRUE(w->grab().save(QDir(shots).filePath(name)));
    }
    // The drop is seen, the gateway comes back (`restart`, which returns
    // once it accepts connections), and the tool is connected again within
    // kBackWithinMs; the module identified again before anything else.
    // `freshRecord`: the restart begins a new request record.
    void DropAndComeBack(const std::function<void()>& stop, const std::function<void()>& restart,
                         bool freshRecord) {
        const QString connected = Strip();
        const uint64_t recordMark = form->Session().Master->Record().NextSequence();
        stop();
        ASSERT_TRUE(PumpUntil([&] { return Strip() == QStringLiteral("通讯中断"); }, 5000))
            << Strip().toStdString();
        Shot(form.get(), "gateway-dropped.png");
        Pump(1500);  // a few attempts fail meanwhile
        EXPECT_EQ(Strip(), QStringLiteral("通讯中断"));
        const size_t mark = freshRecord ? 0 : RecordSize();
        restart();
        QElapsedTimer back;
        back.start();
        ASSERT_TRUE(PumpUntil([&] { return Strip() == connected; }, 10000))
            << Strip().toStdString();
        const qint64 ms = back.elapsed();
        std::printf("connected again %lld ms after the gateway took connections\n",
                    static_cast<long long>(ms));
        EXPECT_LT(ms, kBackWithinMs);
        const std::vector<RecordedRequest> after = Foreground(mark);
        ASSERT_FALSE(after.empty()) << "the module is identified again";
        for (const RecordedRequest& r : after) EXPECT_NE(r.fn, kWrite);
        EXPECT_FALSE(PageNames().isEmpty()) << "the same module keeps its pages";
        // The record tells the drop and the new connection, once each.
        std::vector<TransactionRecord> entries;
        form->Session().Master->Record().CopySince(recordMark, &entries, SIZE_MAX);
        std::vector<LinkEvent> events;
        for (const TransactionRecord& r : entries)
            if (r.kind == RecordKind::LinkEvent && r.event != LinkEvent::PortOpened &&
                r.event != LinkEvent::PortClosed)
                events.push_back(r.event);
        EXPECT_EQ(events,
                  (std::vector<LinkEvent>{LinkEvent::Reconnecting, LinkEvent::Reconnected}));
    }

    ScriptedFileDialogs files;
    QString shots;
};

TEST_F(GatewayWindow, ThroughSer2netEveryOperationRunsAndALostGatewayIsFoundAgain) {
    if (Ser2netProcess::Program().empty()) GTEST_SKIP() << "ser2net is not installed";
    Start({});
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    Ser2netProcess gateway;
    ASSERT_TRUE(gateway.Start(sim.DevicePath(), port, dir.File("")));
    ChooseGateway(LinkKind::RtuTcp, "127.0.0.1", port);
    for (int i = 0; i < form->PageControl0->count(); ++i)
        if (form->PageControl0->tabText(i) == QStringLiteral("通讯设置"))
            form->PageControl0->setCurrentIndex(i);
    Shot(form.get(), "gateway-settings.png");
    ASSERT_TRUE(Connect()) << (messages.calls.empty() ? "" : messages.calls[0].text.toStdString());
    const QString where = QStringLiteral("tcp://127.0.0.1:%1 RTU 19200 · 地址1").arg(port);
    EXPECT_TRUE(Strip().endsWith(where)) << Strip().toStdString();

    Unlock(AccessCode(0, 3));
    ASSERT_FALSE(PageNames().isEmpty());
    ParamGrid* grid = ShowPage(QStringLiteral("输入1"));
    ASSERT_NE(grid, nullptr);
    const size_t beforeWrite = RecordSize();
    QPushButton* write = grid->CellButton(3, 1);
    ASSERT_NE(write, nullptr);
    write->click();
    EXPECT_TRUE(form->WaitIdle());
    bool wrote = false;
    for (const RecordedRequest& r : Foreground(beforeWrite)) wrote = wrote || r.fn == kWrite;
    EXPECT_TRUE(wrote);

    files.answer = QString::fromStdString(dir.File("gateway.tarvo.json"));
    form->Config().SaveConfigBtn->click();
    EXPECT_TRUE(form->WaitIdle());
    QFile saved(files.answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonObject line = QJsonDocument::fromJson(saved.readAll()).object()["line"].toObject();
    EXPECT_EQ(line["port"].toString(), QStringLiteral("tcp://127.0.0.1:%1").arg(port));
    for (const Message& m : messages.calls)
        EXPECT_NE(m.kind, Message::Error) << m.text.toStdString();
    Shot(form.get(), "gateway-connected.png");

    DropAndComeBack([&] { gateway.Stop(); },
                    [&] { ASSERT_TRUE(gateway.Start(sim.DevicePath(), port, dir.File(""))); },
                    false);
}

TEST_F(GatewayWindow, AModbusTcpGatewayThatRebootsIsFoundAgain) {
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const std::vector<std::string> serve = {"--tcp", std::to_string(port), "--modbus-tcp"};
    Start(serve);
    ChooseGateway(LinkKind::ModbusTcp, "127.0.0.1", port);
    ASSERT_TRUE(Connect()) << (messages.calls.empty() ? "" : messages.calls[0].text.toStdString());
    EXPECT_TRUE(Strip().endsWith(QStringLiteral("tcp://127.0.0.1:%1 Modbus TCP · 地址1").arg(port)))
        << Strip().toStdString();
    Unlock(AccessCode(0, 3));
    ASSERT_FALSE(PageNames().isEmpty());
    DropAndComeBack([&] { sim.Stop(); },
                    [&] {
                        std::string error;
                        ASSERT_TRUE(sim.Start(serve, &error)) << error;
                    },
                    true);
}

// The device behind ser2net goes away: ser2net still accepts each
// connection, says "Device open failure" and closes it. The window tries at
// the back-off's pace (it reconnected every 200 ms, 61 connections in 12 s),
// says what the gateway said, and once the module is back its first request
// goes out at once (it waited the seconds since the last request in silence).
TEST_F(GatewayWindow, AModuleAwayBehindSer2netIsTriedAtTheBackOffsPaceAndFoundAgainAtOnce) {
    if (Ser2netProcess::Program().empty()) GTEST_SKIP() << "ser2net is not installed";
    Start({});
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    Ser2netProcess gateway;
    ASSERT_TRUE(gateway.Start(sim.LinkPath(), port, dir.File("")));
    // Counts the connections on their way to ser2net.
    FaultProxy counter;
    std::string error;
    ASSERT_TRUE(counter.Start(port, ProxyFaults{}, &error)) << error;
    ChooseGateway(LinkKind::RtuTcp, "127.0.0.1", counter.Port());
    ASSERT_TRUE(Connect()) << (messages.calls.empty() ? "" : messages.calls[0].text.toStdString());
    const QString connected = Strip();

    const int before = counter.Counts().connections.load();
    ASSERT_TRUE(sim.Stop());
    ASSERT_TRUE(PumpUntil([&] { return Strip() == QStringLiteral("通讯中断"); }, 5000));
    Pump(6000);
    // Attempts 0.5, 1.5 and 3.5 s after the drop, and the probe's one
    // connection that found the gateway up.
    const int connections = counter.Counts().connections.load() - before;
    std::printf("%d connections in the 6 s after the drop\n", connections);
    EXPECT_GE(connections, 2);
    EXPECT_LE(connections, 5);
    const QString log = form->CommLog().CommInfoFrm->RichEdit1->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Device open failure"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Device open failure")), 1) << "said once, not per attempt";
    Shot(form->CommLog().CommInfoFrm, "gateway-device-away-log.png");

    const uint64_t mark = form->Session().Master->Record().NextSequence();
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return Strip() == connected; }, 10000)) << Strip().toStdString();
    std::vector<TransactionRecord> entries;
    form->Session().Master->Record().CopySince(mark, &entries, SIZE_MAX);
    int64_t openedAt = -1, askedAt = -1;
    for (const TransactionRecord& r : entries) {
        if (r.kind == RecordKind::LinkEvent && r.event == LinkEvent::PortOpened)
            openedAt = r.monoMicros;
        if (r.kind == RecordKind::Transaction && !r.background && askedAt < 0 && openedAt >= 0)
            askedAt = r.monoMicros;
    }
    ASSERT_GE(askedAt, 0);
    std::printf("identity read %lld ms after the connection was made\n",
                static_cast<long long>((askedAt - openedAt) / 1000));
    EXPECT_LT(askedAt - openedAt, 500 * 1000);
}

// A gateway that serves one client at a time and is busy with another closes
// the connection at once: that is said, not the module blamed.
TEST_F(GatewayWindow, ABusyGatewayIsToldApartFromAModuleThatDoesNotAnswer) {
    const int port = FreeLoopbackPort();
    Start({"--tcp", std::to_string(port)});
    std::string error;
    const int other = ConnectTcp("127.0.0.1", uint16_t(port), 2000, {}, &error);
    ASSERT_GE(other, 0) << error;
    ChooseGateway(LinkKind::RtuTcp, "127.0.0.1", port);
    EXPECT_FALSE(Connect());
    ::close(other);
    ASSERT_EQ(messages.calls.size(), 1u);
    const QString text = messages.calls[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("接受连接后立即关闭了连接"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("另一个客户端"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:%1").arg(port))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("仪表工作状态"))) << text.toStdString();
}

TEST_F(GatewayWindow, AGatewaysExceptionIsSaidInItsOwnWords) {
    // Exception 0x0B for the identity's registers: on Modbus TCP the frame a
    // gateway sends when the module behind it does not answer.
    const int port = FreeLoopbackPort();
    Start({"--tcp", std::to_string(port), "--modbus-tcp", "--exception", "24320:11"});
    ChooseGateway(LinkKind::ModbusTcp, "127.0.0.1", port);
    EXPECT_FALSE(Connect());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("网关后的仪表无应答")))
        << messages.calls[0].text.toStdString();
}

TEST_F(GatewayWindow, BadHostsAndPortsAreRefusedAndFailedConnectionsNameTheGateway) {
    Start({});
    const int unused = FreeLoopbackPort();
    const QString unknown = QString::fromStdString(kUnresolvableHost);
    const struct {
        QString host;
        QString port;
        const char* message;  // part of the one message shown
    } cases[] = {
        {"", "502", "请输入网关的主机名或IP地址"},
        {"my gateway", "502", "不能有空格"},
        {"127.0.0.1", "0", "1至65535"},
        {"127.0.0.1", "70000", "1至65535"},
        {"127.0.0.1", QString::number(unused), "拒绝连接"},
        {unknown, "4001", "找不到主机"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        messages.calls.clear();
        ChooseGateway(LinkKind::RtuTcp, c.host, 0);
        form->Connection().GatewayPortEdit->setText(c.port);
        EXPECT_FALSE(Connect());
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(messages.calls[0].kind, Message::Error);
        EXPECT_TRUE(messages.calls[0].text.contains(QString::fromUtf8(c.message)))
            << messages.calls[0].text.toStdString();
        if (std::string(c.message) == "拒绝连接" || std::string(c.message) == "找不到主机") {
            EXPECT_TRUE(messages.calls[0].text.contains(c.host + ":" + c.port))
                << messages.calls[0].text.toStdString();
        }
        EXPECT_EQ(Strip(), QStringLiteral("未连接"));
    }
    EXPECT_EQ(RecordSize(), 0u);
}

}  // namespace
}  // namespace tarvo::test
