// The window facing a module that answers what it should not: a channel
// count the tables cannot hold after a good connection, identity texts
// without a readable version, an option number the catalogue does not know,
// and the module gone while connected and back on a new line.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/pages/ParamPage.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

constexpr int kIdentityRegister = 24320;
const QString kNoValue = QStringLiteral("------");

class WindowReliability : public ConnectedWindow {
  protected:
    // Replaces the module on the line: the old simulator ends (its link
    // with it) and a new one takes port 100 in a folder of its own.
    void Replace(SimulatorProcess& next, const std::vector<std::string>& args) {
        sim.Stop();
        std::string error;
        ASSERT_TRUE(next.Start(args, &error)) << error;
        next.ExportConfigHome();
    }
    // Waits up to `ms` until every value row of the measurement grid
    // satisfies `shown`.
    template <typename Pred>
    bool AllValues(int ms, Pred shown) {
        QDeadlineTimer deadline(ms);
        for (;;) {
            bool all = true;
            for (int r = 1; r < form->Measurement().MeasurementGrid->rowCount(); ++r)
                all = all && shown(MeasurementCell(r, 1));
            if (all || deadline.hasExpired()) return all;
            Pump(20);
        }
    }
    static bool IsLive(const QString& text) { return !text.isEmpty() && text != kNoValue; }
};

std::vector<RecordedRequest> ForegroundOf(const SimulatorProcess& s) {
    std::vector<RecordedRequest> out;
    for (const auto& r : s.ReadRecord())
        if (r.fn != 4) out.push_back(r);
    return out;
}

TEST_F(WindowReliability, AChannelCountTooLargeForgetsTheModuleAndPollsNothing) {
    Start({"--channels", "6"});
    ASSERT_TRUE(Connect());
    const TReadMeasurementThread* thread = form->ReadMeasurementThread.get();
    ASSERT_EQ(form->Measurement().MeasurementGrid->rowCount(), 9);

    for (const char* count : {"9", "200"}) {
        SCOPED_TRACE(count);
        SimulatorProcess other;
        Replace(other, {"--channels", count});
        messages.calls.clear();
        Connect();
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(messages.calls[0].kind, Message::Error);
        EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("通道数量")));
        EXPECT_TRUE(messages.calls[0].text.contains(QString::fromUtf8(count)));
        // The identity block and CHANS; no decimals read for a count refused.
        EXPECT_EQ(ForegroundOf(other).size(), 2u);
        EXPECT_EQ(form->Session().Module().channelCount, 0);
        EXPECT_FALSE(form->Pages().SetPasswordBtn->isEnabled());
        EXPECT_EQ(form->ReadMeasurementThread.get(), thread);
        EXPECT_EQ(form->Measurement().MeasurementGrid->rowCount(), 9);
        // Neither the earlier module's values nor its polling stay: the module
        // on the new line is unknown.
        EXPECT_TRUE(MeasurementCell(1, 1).isEmpty());
        Pump(400);
        for (const auto& r : other.ReadRecord()) EXPECT_NE(r.fn, 4);
    }
}

struct IdentityCase {
    const char* name;
    std::string identity;
    int32_t version;  // 0: a mismatch
    int blocks;
};

TEST_F(WindowReliability, IdentityTextsWithoutAVersionAfterTheLastHyphenAreAMismatch) {
    // 64 bytes without NUL: every block is read and the text ends with them.
    const std::string filler(64 - std::string("TARVO  KVT742 fw-136").size(), '.');
    const IdentityCase cases[] = {
        {"letters after the hyphen", "KVT742-abc", 0, 1},
        {"a version before the last hyphen only", "KVT742-136-rc", 0, 1},
        {"64 bytes ending in a version", "TARVO " + filler + " KVT742 fw-136", 136, 4},
        {"64 bytes ending in a hyphen", "KVT742 fw-136 TARVO " + filler.substr(1) + "-", 0, 4},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start({"--identity", c.identity});
        const bool connected = Connect();
        const auto requests = Foreground();
        ASSERT_GE(requests.size(), size_t(c.blocks));
        for (int i = 0; i < c.blocks; ++i) EXPECT_EQ(requests[i].start, kIdentityRegister + 8 * i);
        if (c.version == 0) {
            EXPECT_FALSE(connected);
            EXPECT_EQ(messages.calls,
                      (std::vector<Message>{{Message::Error, QString::fromUtf8(kModelError)}}));
            // Nothing is read after the identity blocks.
            EXPECT_EQ(requests.size(), size_t(c.blocks));
        } else {
            EXPECT_TRUE(connected);
            EXPECT_TRUE(messages.calls.empty());
            EXPECT_EQ(form->Session().Module().firmware, c.version);
            ASSERT_GT(requests.size(), size_t(c.blocks));
            EXPECT_EQ(requests[c.blocks].start, 16366);  // CHANS of the newer catalogue
        }
        form->close();
        form.reset();
        sim.Stop();
        messages.calls.clear();
    }
}

TEST_F(WindowReliability, AnOptionNumberWithoutTextShowsNeutrallyAndIsNotWrittenBack) {
    for (const char* held : {"9", "-1"}) {
        SCOPED_TRACE(held);
        // 通讯波特率--BAVD, address 17, registers 34 and 35.
        Start({"--set", std::string("17=") + held});
        ASSERT_TRUE(Connect());
        Unlock(AccessCode(0, 3));  // level 4
        ParamGrid* comm = ShowPage(QStringLiteral("通讯"));
        ASSERT_NE(comm, nullptr);
        const int row = RowOfRegister(*comm, 34);
        ASSERT_GT(row, 0);
        const QString shown = QString::fromUtf8(held) + QStringLiteral(" (无此选项)");
        EXPECT_EQ(comm->CellText(2, row), shown);
        EXPECT_FALSE(comm->ListEntries(2, row).contains(shown));
        // The rows after it are filled as usual.
        EXPECT_EQ(comm->CellText(2, RowOfRegister(*comm, 32)), QStringLiteral("1"));
        EXPECT_TRUE(messages.calls.empty());

        const size_t mark = RecordSize();
        ASSERT_NE(comm->CellButton(3, row), nullptr);
        comm->CellButton(3, row)->click();
        Pump();
        EXPECT_TRUE(Foreground(mark).empty());
        EXPECT_EQ(
            messages.calls,
            (std::vector<Message>{{Message::Error, QStringLiteral("输入的数值无效，未写入！")}}));
        EXPECT_EQ(comm->CellText(2, row), shown);
        EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());

        form->close();
        form.reset();
        sim.Stop();
        messages.calls.clear();
    }
}

TEST_F(WindowReliability, AModuleGoneWhileConnectedShowsNoValuesAndANewLineConnectsAgain) {
    Start({});
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(AllValues(2000, IsLive));

    sim.Stop();
    EXPECT_TRUE(AllValues(2500, [](const QString& t) { return t == kNoValue; }));

    // The link went with the simulator: the port cannot be opened, and the
    // press says so within the time-outs.
    QElapsedTimer took;
    took.start();
    Connect();
    EXPECT_LT(took.elapsed(), 3000);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Error);
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("设备不存在")))
        << messages.calls[0].text.toStdString();

    SimulatorProcess next;
    std::string error;
    ASSERT_TRUE(next.Start({}, &error)) << error;
    next.ExportConfigHome();
    messages.calls.clear();
    EXPECT_TRUE(Connect());
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_TRUE(AllValues(2000, IsLive));
    EXPECT_EQ(form->Measurement().MeasurementGrid->rowCount(), 11);
}

}  // namespace
}  // namespace tarvo::test
