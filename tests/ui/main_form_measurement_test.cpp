// The measurement grid, the waveform feed and pausing the polling thread.
#include <QCoreApplication>
#include <QTableWidget>

#include "MainFormFixture.h"
#include "ui/measurement/GraphForm.h"
#include "ui/session/MeasurementEvent.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo {
namespace {

class MeasurementDisplay : public test::MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        Show();
        graph = new TGraphFrm(form.get());
        form->SetWindows({nullptr, nullptr, nullptr, graph});
    }
    // A thread that exists and polls but never runs: the display only asks
    // whether polling is on.
    void CreateThread() {
        form->ReadMeasurementThread = std::make_unique<TReadMeasurementThread>(
            &form->Session().PollIdleEvent, form->Session().MeasurementSink.get());
        // The values shown are the module in view's (slave 1): a line's
        // other modules' never reach the grid beside the pages.
        form->Session().Module().slave = 1;
        form->Session().Module().channelCount = 8;
    }
    TGraphFrm* graph = nullptr;
};

MeasurementMessage Values(std::vector<float> values, uint32_t valid = 1) {
    return MeasurementMessage{1, std::move(values), valid};
}

TEST_F(MeasurementDisplay, MessagesAreDroppedWithoutAThreadOrWhilePaused) {
    form->OnMeasurementMessage(Values({1, 2, 3}));
    EXPECT_EQ(Cell(1, 1), QString());
    CreateThread();
    form->ReadMeasurementThread->SetPollingEnabled(false);
    form->OnMeasurementMessage(Values({1, 2, 3}));
    EXPECT_EQ(Cell(1, 1), QString());
    EXPECT_EQ(graph->PointCount(), 0);
}

TEST_F(MeasurementDisplay, AGridWithoutRowsTakesNoValues) {
    // Regression: with no rows at all, "rows - 1" wrapped round and the
    // display created cells the grid refused, leaking every one of them (the
    // sanitizer build reports the leak).
    CreateThread();
    form->Measurement().MeasurementGrid->setRowCount(0);
    form->OnMeasurementMessage(Values({1, 2, 3}));
    EXPECT_EQ(form->Measurement().MeasurementGrid->rowCount(), 0);
    form->Measurement().MeasurementGrid->setRowCount(1);  // a header row only
    form->OnMeasurementMessage(Values({1, 2, 3}));
    EXPECT_EQ(form->Measurement().MeasurementGrid->item(0, 1), nullptr);
}

TEST_F(MeasurementDisplay, EachRowShowsItsValueWithItsDecimalsAndTheSpecialTexts) {
    CreateThread();
    form->SetUpMeasurementRows(8);
    ASSERT_EQ(form->Measurement().MeasurementGrid->rowCount(), 11);
    form->Session().Module().decimals = {0, 2, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1};
    form->OnMeasurementMessage(
        Values({23.6f, 1.005f, -99999.0f, 99999.0f, -88888.0f, 99998.5f, 0, 0, 23.64f, -5}));
    const char* expected[] = {"24",        "1.00", "-OL", "+OL",  "------",
                              "99998.500", "0.0",  "0.0", "23.6", "-5.0"};
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(Cell(r, 1), QString::fromUtf8(expected[r - 1])) << r;
    EXPECT_EQ(Cell(10, 0), QStringLiteral("冷端CH8"));

    form->OnMeasurementMessage(Values({23.6f, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0));
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(Cell(r, 1), QStringLiteral("------")) << r;
    // The chart gets a point for the invalid read too.
    EXPECT_EQ(graph->PointCount(), 2);
}

TEST_F(MeasurementDisplay, FewerValuesThanRowsOnlyFillTheirOwnRows) {
    CreateThread();
    form->SetUpMeasurementRows(8);
    form->OnMeasurementMessage(Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    form->OnMeasurementMessage(Values({7, 7}));  // posted before a reconnection
    EXPECT_EQ(Cell(1, 1), "7");
    EXPECT_EQ(Cell(3, 1), "3");
    EXPECT_EQ(Cell(10, 1), "10.0");
    // More values than rows are not shown past the grid.
    form->SetUpMeasurementRows(2);
    form->OnMeasurementMessage(Values(std::vector<float>(15, 1.0f)));
    EXPECT_EQ(form->Measurement().MeasurementGrid->rowCount(), 5);
}

TEST_F(MeasurementDisplay, RowsFollowTheChannelCountWithinTheTables) {
    struct Case {
        uint8_t channels;
        int rows;
        const char* lastLabel;
        const char* firstColdJunction;
    } cases[] = {
        {8, 11, "冷端CH8", "冷端CH1"},
        {4, 7, "冷端CH8", "冷端CH1"},
        {1, 4, "冷端CH8", "冷端CH1"},
        {0, 3, "冷端CH8", "冷端CH1"},
        {200, kMaxMeasurementChannels + 3, "冷端CH8", "冷端CH1"},  // a module claiming too much
    };
    for (const auto& c : cases) {
        form->SetUpMeasurementRows(c.channels);
        const int rows = form->Measurement().MeasurementGrid->rowCount();
        EXPECT_EQ(rows, c.rows) << int(c.channels);
        EXPECT_EQ(Cell(rows - 1, 0), QString::fromUtf8(c.lastLabel)) << int(c.channels);
        EXPECT_EQ(Cell(rows - 2, 0), QString::fromUtf8(c.firstColdJunction)) << int(c.channels);
        if (rows > 3) EXPECT_EQ(Cell(1, 0), QStringLiteral("通道1"));
        EXPECT_EQ(Cell(0, 0), QStringLiteral("测量通道"));
    }
}

TEST_F(MeasurementDisplay, TheTrendTakesEveryMessageAndTicksTheChosenValuesCurve) {
    CreateThread();
    form->SetUpMeasurementRows(4);
    form->Measurement().GraphEdit->SetValue(6);  // the second cold junction of a 4-channel module
    form->OnMeasurementMessage(Values({1, 2, 3, 4, 20, 21}));
    EXPECT_EQ(graph->PointCount(), 1);
    EXPECT_TRUE(graph->CurveTicked(9));
    form->Measurement().GraphEdit->SetValue(8);  // beyond the six values: nothing to tick
    form->OnMeasurementMessage(Values({1, 2, 3, 4, 20, 21}));
    EXPECT_EQ(graph->PointCount(), 2);
    EXPECT_EQ(graph->Curves().Series(9).Count(), 2);
    EXPECT_EQ(graph->Curves().Series(3).ValueAt(1), 4.0f);
}

TEST_F(MeasurementDisplay, PostedMessagesReachTheGridAndThePurgeDropsThem) {
    CreateThread();
    form->SetUpMeasurementRows(8);
    QCoreApplication::postEvent(&form->Session(), new MeasurementEvent(Values({5})));
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(1, 1), "5");
    QCoreApplication::postEvent(&form->Session(), new MeasurementEvent(Values({6})));
    form->PurgeMeasurementMessages();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(1, 1), "5");
}

TEST_F(MeasurementDisplay, APurgeByOneResultOfARoundDropsTheRestOfIt) {
    CreateThread();
    form->SetUpMeasurementRows(8);
    int seen = 0;
    const auto purging = QObject::connect(&form->Session(), &LineSession::MeasurementArrived,
                                          [&](const MeasurementMessage&) {
                                              if (++seen == 1) form->PurgeMeasurementMessages();
                                          });
    std::vector<MeasurementMessage> round;
    round.push_back(Values({7}));
    round.push_back(Values({8}));
    QCoreApplication::postEvent(&form->Session(), new MeasurementEvent(std::move(round)));
    QCoreApplication::processEvents();
    QObject::disconnect(purging);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Cell(1, 1), "7");
}

TEST_F(MeasurementDisplay, PausingWaitsForTheIdleEventAtMostOneSecond) {
    form->SetPolling(false);  // no thread: returns at once, changes nothing
    CreateThread();
    form->Session().PollIdleEvent.Set();
    form->SetPolling(false);
    EXPECT_FALSE(form->ReadMeasurementThread->PollingEnabled());
    form->SetPolling(true);
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());

    form->Session().PollIdleEvent.Reset();  // a cycle that never ends
    const auto start = std::chrono::steady_clock::now();
    form->SetPolling(false);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(form->ReadMeasurementThread->PollingEnabled());
    EXPECT_GE(waited, std::chrono::milliseconds(950));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

TEST_F(MeasurementDisplay, TheWaveformButtonTogglesTheWindowItsCloseBoxOnlyHides) {
    form->GraphBtnClick();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->windowTitle(), QStringLiteral("显示波形"));
    graph->close();
    EXPECT_FALSE(graph->isVisible());
    form->GraphBtnClick();  // the flag still says shown: this click hides
    EXPECT_FALSE(graph->isVisible());
    form->GraphBtnClick();
    EXPECT_TRUE(graph->isVisible());
}

TEST_F(MeasurementDisplay, ClosingPausesAndStopsTheThread) {
    CreateThread();
    form->ReadMeasurementThread->Start();
    form->close();
    EXPECT_FALSE(form->ReadMeasurementThread->PollingEnabled());
}

}  // namespace
}  // namespace tarvo
