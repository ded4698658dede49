// Pressing "打开串口" against the simulated module: identification, the
// channel count of either catalogue, the relabelled grid, live values, and
// what the technician is told when something is wrong.
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>

#include "connect_fixture.h"
#include "modbus/ModbusMaster.h"
#include "paramdb/ParamDb.h"
#include "serial/PosixSerialPort.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/LogView.h"

namespace tarvo::test {
namespace {

// The identity is read in blocks of 8 registers starting here, so block i starts at 24320 + 8·i
// (24336, then 24352, for the 40-character identity).
constexpr int kIdentityRegister = 24320;

// One accepted module. identityReads is the number of identity blocks read before a NUL ends the
// text, chansRegister is where the channel count is read, and groups is the expected
// ParamGroupCount of that module's catalogue.
struct IdentifyCase {
    std::vector<std::string> args;
    int32_t version;
    int identityReads;
    int chansRegister;
    uint8_t groups;
    uint8_t channels;
};

// Foreground must hold exactly the identity blocks, one channel-count read and one decimals read
// per channel. For 134 that is 1+1+6 = 8 requests, and for 136 it is 3+1+8 = 12.
TEST_F(ConnectedWindow, IdentifiesEitherFirmwareAndReadsChannelCountAndDecimals) {
    const IdentifyCase cases[] = {
        // The first block already holds the NUL: one block read.
        {{"--firmware", "134", "--channels", "6"}, 134, 1, 9752, 20, 6},
        // 40 characters: three blocks.
        {{"--identity", "TARVO eight-channel analog KVT742 fw-136"}, 136, 3, 16366, 21, 8},
    };
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        Start(c.args);
        ASSERT_TRUE(Connect());
        EXPECT_TRUE(messages.calls.empty());
        EXPECT_EQ(form->Session().Module().firmware, c.version);
        EXPECT_EQ(form->Session().Module().channelCount, c.channels);
        EXPECT_EQ(ParamGroupCount(), c.groups);
        EXPECT_EQ(ParamAccessCode(), 0);
        EXPECT_EQ(form->PageControl0->currentIndex(), 0);
        EXPECT_TRUE(form->Pages().SetPasswordBtn->isEnabled());

        const auto requests = Foreground();
        // Only an exact count works here because Foreground leaves out the polling thread's reads,
        // which keep arriving during the test.
        ASSERT_EQ(requests.size(), size_t(c.identityReads + 1 + c.channels));
        for (int i = 0; i < c.identityReads; ++i) {
            EXPECT_EQ(requests[i].fn, 103);
            EXPECT_EQ(requests[i].start, kIdentityRegister + 8 * i);
            EXPECT_EQ(requests[i].count, 8);
        }
        EXPECT_EQ(requests[c.identityReads].start, c.chansRegister);
        // Each channel's 小数点显示位数, with no key written before.
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ(requests[c.identityReads + 1 + ch].start,
                      2 * InputChannelAddress(519, uint8_t(ch)));
        // The polling target reads the channels plus both cold junctions, so 6 channels give 8
        // values.
        EXPECT_EQ(form->Session().PollSettings.Targets.at(0).valueCount, c.channels + 2);

        // Start creates both the window and the simulator, so each case drops its own before the
        // next case starts.
        form->close();
        form.reset();
        sim.Stop();
    }
}

TEST_F(ConnectedWindow, SixChannelsGiveNineRowsAndLiveValuesWithinASecond) {
    Start({"--channels", "6", "--off", "3"});
    ASSERT_TRUE(Connect());
    QTableWidget* grid = form->Measurement().MeasurementGrid;
    // Row 0 is the header, followed by 6 channel rows and 2 cold-junction rows: 1+6+2 = 9.
    ASSERT_EQ(grid->rowCount(), 9);
    const char* labels[] = {"通道1", "通道2", "通道3",   "通道4",
                            "通道5", "通道6", "冷端CH1", "冷端CH8"};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(MeasurementCell(r, 0), QString::fromUtf8(labels[r - 1]));

    auto allShown = [&] {
        for (int r = 1; r <= 8; ++r)
            if (MeasurementCell(r, 1).isEmpty()) return false;
        return true;
    };
    // Polling is given one second, pumped in 20 ms steps, to fill every value cell.
    QDeadlineTimer deadline(1000);
    while (!allShown() && !deadline.hasExpired()) Pump(20);
    EXPECT_TRUE(allShown());
    // "--off 3" switches channel 3 off, and its row shows dashes instead of a value.
    EXPECT_EQ(MeasurementCell(3, 1), QStringLiteral("------"));  // switched off
    // The polling thread asks for the six channels and both cold junctions.
    int polls = 0;
    for (const auto& r : sim.ReadRecord()) {
        if (r.fn != 4) continue;
        ++polls;
        // Each poll is function 4 for 16 registers, which is 2 registers for each of the 8 values.
        EXPECT_EQ(r.count, 16);
    }
    EXPECT_GT(polls, 0);
}

TEST_F(ConnectedWindow, ASecondPressReconfiguresTheOnePollingThread) {
    Start({"--channels", "8"});
    ASSERT_TRUE(Connect());
    const TReadMeasurementThread* first = form->ReadMeasurementThread.get();
    form->Connection().Addr->SetValue(1);
    ASSERT_TRUE(Connect());
    // Changing the address and pressing again reuses the same polling thread object rather than
    // creating a second one.
    EXPECT_EQ(form->ReadMeasurementThread.get(), first);
    EXPECT_TRUE(messages.calls.empty());
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    int requests;  // foreground requests the press made
};

// The requests column counts what was sent before the refusal. A silent module gets only the first
// identity block. "KVT700-136" fits in one 16-character block, while the 21-character text needs
// two. The channel-count cases read the identity and the count, then stop before any decimals
// read. Register 16366 is the channel count of the 136 catalogue.
TEST_F(ConnectedWindow, ReportsSilenceAWrongModelAndBadChannelCounts) {
    const FailureCase cases[] = {
        {"silent", {"--no-answer"}, kReadError, 1},
        {"no model code", {"--identity", "KVT700-136"}, kModelError, 1},
        {"no version", {"--identity", "KVT742 without number"}, kModelError, 2},
        {"too many channels", {"--channels", "12"}, nullptr, 2},
        {"no channels", {"--channels", "0"}, nullptr, 2},
        {"CHANS unreadable", {"--exception", "16366:4"}, kReadError, 2},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.args);
        EXPECT_FALSE(Connect());
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(messages.calls[0].kind, Message::Error);
        // Cases without a fixed text only have to name the channel count (通道数量) in their message.
        if (c.message)
            EXPECT_EQ(messages.calls[0].text, QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("通道数量")));
        EXPECT_EQ(Foreground().size(), size_t(c.requests));
        // Nothing may be unlocked or copied on a module that was not accepted.
        EXPECT_FALSE(form->Pages().SetPasswordBtn->isEnabled());
        EXPECT_FALSE(form->Maintenance().DuplicateBtn->isEnabled());
        EXPECT_EQ(form->Session().Module().channelCount, 0);
        form->close();
        form.reset();
        sim.Stop();
        // Each case expects exactly one message, so the record is emptied for the next one.
        messages.calls.clear();
    }
}

TEST_F(ConnectedWindow, AHeldPortIsReportedWithTheSystemsReasonAfterSavingTheSettings) {
    Start({});
    // A second open of the pty holds it, so the window's own open fails. The settings are still
    // written, the communication log gets a line, and nothing is sent.
    PosixSerialPort holder;
    std::string error;
    SerialSettings settings;
    settings.device = sim.DevicePath();
    ASSERT_TRUE(holder.Open(settings, &error)) << error;

    EXPECT_FALSE(Connect());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text, QString::fromUtf8(kPortError));
    EXPECT_TRUE(std::filesystem::exists(options.settingsPath));
    EXPECT_FALSE(form->Pages().SetPasswordBtn->isEnabled());
    EXPECT_GT(form->CommLog().CommInfoFrm->RichEdit1->LineCount(), 0);
    EXPECT_TRUE(Foreground().empty());
}

TEST_F(ConnectedWindow, RefusesStopBitsOtherThanOneOrTwoBeforeSending) {
    Start({});
    // An empty, zero, three or negative stop-bit text each gives one error before any request.
    for (const char* text : {"", "0", "3", "-1"}) {
        SCOPED_TRACE(text);
        messages.calls.clear();
        form->Connection().Stop->setText(QString::fromUtf8(text));
        EXPECT_FALSE(Connect());
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(messages.calls[0].kind, Message::Error);
    }
    EXPECT_TRUE(Foreground().empty());
    EXPECT_FALSE(form->Pages().SetPasswordBtn->isEnabled());

    // Two stop bits and a parity text typed over both still connect; the list
    // then shows the even parity used.
    messages.calls.clear();
    form->Connection().Stop->setText(QStringLiteral("2"));
    // An unknown parity text falls back to the even parity Start chose, and the list shows it
    // after connecting.
    form->Connection().Parity->setEditText(QStringLiteral("xyz"));
    EXPECT_TRUE(Connect());
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(form->Connection().Parity->currentText(), QStringLiteral("偶校验"));
}

}  // namespace
}  // namespace tarvo::test
