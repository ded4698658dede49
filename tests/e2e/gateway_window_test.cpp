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
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QThread>

#include "connect_fixture.h"
#include "modbus/ModbusMaster.h"
#include "net/TcpConnect.h"
#include "paramdb/ParamDb.h"
#include "support/UnresolvableHost.h"
#include "ui/toolkit/CrossEdit.h"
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

// Whether something accepts connections on 127.0.0.1:`port` within `ms`.
bool Accepts(int port, int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        std::string error;
        const int fd = ConnectTcp("127.0.0.1", uint16_t(port), 200, {}, &error);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        QThread::msleep(20);
    } while (clock.elapsed() < ms);
    return false;
}

// Debian's ser2net with a configuration of the test's own: one loopback TCP
// port bridged to one serial device, no mDNS advertisement.
class Ser2net {
  public:
    static QString Program() {
        return QStandardPaths::findExecutable("ser2net", {"/usr/sbin", "/usr/bin", "/sbin"});
    }
    bool Start(const std::string& device, int port, const std::string& folder) {
        const QString config = QString::fromStdString(folder) + "/ser2net.yaml";
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(QStringLiteral("connection: &tarvo\n"
                                  "  accepter: tcp,127.0.0.1,%1\n"
                                  "  enable: on\n"
                                  "  connector: serialdev,%2,19200e81,local\n"
                                  "  options:\n"
                                  "    mdns: false\n")
                       .arg(port)
                       .arg(QString::fromStdString(device))
                       .toUtf8());
        file.close();
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(Program(), {"-n", "-c", config});
        return process_.waitForStarted(10000) && Accepts(port, 10000);
    }
    void Stop() {
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(10000);
    }
    ~Ser2net() {
        if (process_.state() != QProcess::NotRunning) Stop();
    }

  private:
    QProcess process_;
};

class GatewayWindow : public ConnectedWindow {
  protected:
    void SetUp() override {
        ConnectedWindow::SetUp();
        options.fileDialogs = &files;
        shots = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    }
    void ChooseGateway(LinkKind kind, const QString& host, int port) {
        auto& c = form->Connection();
        c.LinkKindSel->setCurrentIndex(int(kind));  // listed in the order of LinkKind
        c.GatewayHostEdit->setText(host);
        c.GatewayPortEdit->setText(QString::number(port));
        c.GatewayRateSel->setCurrentIndex(1);  // 19200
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
    if (Ser2net::Program().isEmpty()) GTEST_SKIP() << "ser2net is not installed";
    Start({});
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    Ser2net gateway;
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
        if (std::string(c.message) == "拒绝连接" || std::string(c.message) == "找不到主机")
            EXPECT_TRUE(messages.calls[0].text.contains(c.host + ":" + c.port))
                << messages.calls[0].text.toStdString();
        EXPECT_EQ(Strip(), QStringLiteral("未连接"));
    }
    EXPECT_EQ(RecordSize(), 0u);
}

}  // namespace
}  // namespace tarvo::test
