// A page fill that does not complete, whatever ends it: a module gone
// silent, an exception reply, "取消", a Modbus TCP gateway killed half way.
// Each is said in the window, the page is marked as not read, the master's
// status no longer shows a request under way, and once the same module is
// back behind its gateway the page in view is read again.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/pages/ParamPage.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/ParamGrid.h"
#include "ui/toolkit/StatusPanel.h"

namespace tarvo::test {
namespace {

// 输入2: its first row, 零点修正--IA, at register 1062.
constexpr int kInput2FirstRegister = 1062;

class FillFailure : public ConnectedWindow {
  protected:
    QPushButton* CancelButton() const {
        return form->findChild<QPushButton*>(QStringLiteral("OperationCancelBtn"));
    }
    // The page's mark of a fill that did not complete; empty when none shows.
    QString NotReadMark(const QString& page) const {
        const auto* label = Page(page)->findChild<QLabel*>(QStringLiteral("NotReadLabel"));
        return label && !label->isHidden() ? label->text() : QString();
    }
    QString Status() const { return form->StatePanel->text(); }
    // Brings the page into view (which starts its fill) without waiting.
    void BeginFill(const QString& page) {
        form->Pages().PageControl1->setCurrentWidget(Page(page));
        ASSERT_TRUE(form->Filling());
    }
    // Pumps until the fill has placed its first value.
    bool FirstValueShown(const QString& page) {
        return PumpUntil(
            [&] {
                ParamGrid* grid = Page(page)->Grid();
                return grid->rowCount() > 1 && !grid->CellText(2, 1).isEmpty();
            },
            10000);
    }
};

TEST_F(FillFailure, EveryEndShortOfTheLastRowIsSaidAndMarksThePageNotRead) {
    const QString page = QStringLiteral("输入2");
    // What ends the fill once its first value is shown; nothing: it ends by itself.
    enum class End { Nothing, Freeze, Cancel };
    struct Case {
        const char* name;
        std::vector<std::string> sim;
        End end;
        const char* message;  // part of the one message; none when null
        const char* mark;     // part of the page's mark
    };
    const Case cases[] = {
        {"silent module", {"--delay", "15"}, End::Freeze, "读取仪表参数时发生错误", "仪表应答超时"},
        // The status query of the row passes, the read of its value is
        // refused once.
        {"exception reply",
         {"--exception", std::to_string(kInput2FirstRegister) + ":4", "--exception-skip", "1",
          "--exception-times", "1"},
         End::Nothing,
         "仪表操作错误",
         "仪表操作错误"},
        {"cancel", {"--delay", "15"}, End::Cancel, nullptr, "已取消"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.sim);
        ASSERT_TRUE(Connect());
        Unlock(AccessCode(0, 3));
        ASSERT_TRUE(NotReadMark(QStringLiteral("输入1")).isEmpty());
        messages.calls.clear();
        BeginFill(page);
        if (c.end != End::Nothing) {
            ASSERT_TRUE(FirstValueShown(page));
            if (c.end == End::Freeze)
                sim.Freeze();
            else
                CancelButton()->click();
        }
        ASSERT_TRUE(form->WaitIdle());
        if (c.message) {
            ASSERT_EQ(messages.calls.size(), 1u);
            EXPECT_EQ(messages.calls[0].kind, Message::Error);
            EXPECT_TRUE(messages.calls[0].text.contains(QString::fromUtf8(c.message)))
                << messages.calls[0].text.toStdString();
        } else {
            EXPECT_TRUE(messages.calls.empty());
        }
        EXPECT_TRUE(NotReadMark(page).contains(QString::fromUtf8(c.mark)))
            << NotReadMark(page).toStdString();
        EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();
        EXPECT_FALSE(form->Filling());
        // Read again in full, the mark goes.
        sim.Resume();
        ShowPage(page);
        EXPECT_TRUE(NotReadMark(page).isEmpty()) << NotReadMark(page).toStdString();
        form->close();
        form.reset();
        sim.Stop();
    }
}

TEST_F(FillFailure, AGatewayKilledDuringAFillIsSaidAndThePageReadAgainWhenItIsBack) {
    std::string error;
    SimulatorProcess probe;
    ASSERT_TRUE(probe.Start({"--tcp", "0"}, &error)) << error;
    const int port = probe.TcpPort();
    probe.Stop();
    const std::vector<std::string> serve = {"--tcp", std::to_string(port), "--modbus-tcp",
                                            "--delay", "15"};
    Start(serve);
    auto& c = form->Connection();
    c.LinkKindSel->setCurrentIndex(int(LinkKind::ModbusTcp));
    c.GatewayHostEdit->setText(QStringLiteral("127.0.0.1"));
    c.GatewayPortEdit->setText(QString::number(port));
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ASSERT_FALSE(PageNames().isEmpty());
    messages.calls.clear();

    const QString page = QStringLiteral("输入2");
    BeginFill(page);
    ASSERT_TRUE(FirstValueShown(page));
    sim.Stop();
    ASSERT_TRUE(form->WaitIdle());
    const QString gateway = QStringLiteral("127.0.0.1:%1").arg(port);
    EXPECT_EQ(messages.calls.size(), 1u);
    for (const Message& m : messages.calls)
        EXPECT_TRUE(m.text.contains(gateway)) << m.text.toStdString();
    EXPECT_TRUE(NotReadMark(page).contains(gateway)) << NotReadMark(page).toStdString();
    EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();

    // The same module behind the gateway again: the page in view is read
    // whole without being asked.
    ASSERT_TRUE(sim.Start(serve, &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return NotReadMark(page).isEmpty() && !form->Filling(); }, 20000))
        << NotReadMark(page).toStdString();
    ParamGrid* grid = Page(page)->Grid();
    ASSERT_GT(grid->rowCount(), 1);
    EXPECT_FALSE(grid->CellText(2, grid->rowCount() - 1).isEmpty());
    EXPECT_EQ(messages.calls.size(), 1u);
}

}  // namespace
}  // namespace tarvo::test
