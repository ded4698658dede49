/*
 * These tests cover OperationRunner, which runs one operation at a time on a worker thread. Its
 * title and progress reach the window's thread through the Progress signal, and its finished
 * callback runs there once the runner is already idle. Cancel and reset hooks bracket each
 * operation, Retranslate re-phrases text given as functions, and destruction cancels and joins.
 * The last test covers MasterSinkRelay, which queues status and log calls from any thread and
 * draws them on the window's thread in order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "module/OperationProgress.h"
#include "ui/session/MasterSinkRelay.h"
#include "ui/session/OperationRunner.h"

namespace tarvo {
namespace {

class OperationRunnerTest : public ::testing::Test {
  protected:
    // A full QApplication is made once per process, and only when no application exists yet.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "operation_runner_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
};

// While the work waits on release, the runner stays busy and refuses a second Start instead of
// queueing it. The finished callback runs on the test's thread after Busy is false, and
// BusyChanged fires exactly true and then false.
TEST_F(OperationRunnerTest, RunsOffTheWindowThreadOneAtATimeAndFinishesOnIt) {
    OperationRunner runner;
    std::vector<bool> busyChanges;
    QObject::connect(&runner, &OperationRunner::BusyChanged,
                     [&](bool busy) { busyChanges.push_back(busy); });
    std::atomic<bool> release{false};
    QThread* workThread = nullptr;
    QThread* finishThread = nullptr;
    // Starts true so that the check proves Busy was false inside finished.
    bool busyInFinished = true;

    ASSERT_TRUE(runner.Start(
        QStringLiteral("正在读取参数..."),
        [&](IOperationContext&) {
            workThread = QThread::currentThread();
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] {
            finishThread = QThread::currentThread();
            busyInFinished = runner.Busy();
        }));
    EXPECT_TRUE(runner.Busy());
    EXPECT_EQ(runner.Title(), QStringLiteral("正在读取参数..."));
    // A second operation is refused, not queued.
    bool secondRan = false;
    EXPECT_FALSE(runner.Start(QStringLiteral("x"), [&](IOperationContext&) { secondRan = true; }));
    // The window's thread is free while the work waits.
    QCoreApplication::processEvents();
    EXPECT_TRUE(runner.Busy());

    release = true;
    ASSERT_TRUE(runner.WaitIdle(5000));
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(finishThread, QThread::currentThread());
    EXPECT_FALSE(busyInFinished);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
}

// Two reports arrive: the title first, then the module step phrased as a sentence quoting the
// parameter name, at step 1.
TEST_F(OperationRunnerTest, AModuleProceduresProgressIsShownInWords) {
    OperationRunner runner;
    std::vector<std::pair<QString, int>> reports;
    QObject::connect(&runner, &OperationRunner::Progress, [&](const QString& text, int step, int) {
        reports.push_back({text, step});
    });
    ASSERT_TRUE(runner.Start(QStringLiteral("正在恢复参数..."), [](IOperationContext& context) {
        context.Report(OperationProgress(ProgressStep::Writing, 1, 2, "数字滤波常数--LB"));
    }));
    ASSERT_TRUE(runner.WaitIdle(5000));
    // Progress is signalled through the event loop, so events are processed before the reports are
    // counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].first, QStringLiteral("正在写入“数字滤波常数--LB”..."));
    EXPECT_EQ(reports[1].second, 1);
}

// The title and a report can be given as functions, and Retranslate calls them again. The title
// shows in Chinese, then "Copying" after the first Retranslate. The work then reports in Chinese,
// and the second Retranslate turns that report into "Channel 2". That makes four Progress texts,
// and a Retranslate while idle adds none.
TEST_F(OperationRunnerTest, TitleAndProgressArePhrasedAgainOnRetranslate) {
    // The "language" the phrases read; Retranslate follows it.
    std::atomic<bool> english{false};
    OperationRunner runner;
    std::vector<QString> shown;
    QObject::connect(&runner, &OperationRunner::Progress,
                     [&](const QString& text, int, int) { shown.push_back(text); });
    std::atomic<int> step{0};
    ASSERT_TRUE(runner.Start(
        [&] { return english ? QStringLiteral("Copying") : QStringLiteral("复制"); },
        [&](IOperationContext& context) {
            while (step == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            OperationRunner::Report(
                context,
                [&] { return english ? QStringLiteral("Channel 2") : QStringLiteral("通道2"); }, 1,
                3);
            while (step == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
    english = true;
    runner.Retranslate();
    EXPECT_EQ(runner.Title(), QStringLiteral("Copying"));
    english = false;
    step = 1;
    // Polls until the Chinese report is shown, so that the second Retranslate re-phrases the
    // report and not the title.
    for (int i = 0; i < 500 && runner.ProgressText() != QStringLiteral("通道2"); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    english = true;
    runner.Retranslate();
    step = 2;
    ASSERT_TRUE(runner.WaitIdle(5000));
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("复制"), QStringLiteral("Copying"),
                                           QStringLiteral("通道2"), QStringLiteral("Channel 2")}));
    // Idle, nothing is said.
    runner.Retranslate();
    EXPECT_EQ(shown.size(), 4u);
}

// The reset hook runs once per Start (1, then 2). The cancel hook runs once per cancelled
// operation, even with two Cancel calls. The work sees Cancelled through its context, and all four
// reports (the title and three steps) arrive in order.
TEST_F(OperationRunnerTest, ProgressArrivesInOrderAndCancelReachesTheWorkAndTheHook) {
    OperationRunner runner;
    int cancelHooks = 0;
    int resetHooks = 0;
    runner.SetCancelHooks([&] { ++cancelHooks; }, [&] { ++resetHooks; });
    std::vector<std::pair<QString, int>> reports;
    QObject::connect(&runner, &OperationRunner::Progress, [&](const QString& text, int step, int) {
        reports.push_back({text, step});
    });
    bool sawCancel = false;
    ASSERT_TRUE(runner.Start(QStringLiteral("复制"), [&](IOperationContext& context) {
        for (int i = 1; i <= 3; ++i) context.Report("通道" + std::to_string(i), i, 3);
        while (!context.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawCancel = true;
    }));
    EXPECT_EQ(resetHooks, 1);
    // Let the reports through before cancelling.
    for (int i = 0; i < 200 && reports.size() < 4; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    runner.Cancel();
    runner.Cancel();  // once is enough
    ASSERT_TRUE(runner.WaitIdle(5000));
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(runner.Cancelled());
    EXPECT_EQ(cancelHooks, 1);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].first, QStringLiteral("复制"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(reports[i].first, QStringLiteral("通道%1").arg(i));
        EXPECT_EQ(reports[i].second, i);
    }
    // Idle: cancelling does nothing; the next operation starts uncancelled.
    runner.Cancel();
    EXPECT_EQ(cancelHooks, 1);
    bool cancelledAtStart = true;
    ASSERT_TRUE(runner.Start(QStringLiteral("y"), [&](IOperationContext& context) {
        cancelledAtStart = context.Cancelled();
    }));
    ASSERT_TRUE(runner.WaitIdle(5000));
    EXPECT_FALSE(cancelledAtStart);
    EXPECT_EQ(resetHooks, 2);
}

// Starting from inside finished succeeds, because the runner is already idle there. WaitIdle
// covers the chained operation too, so the order is 1, 2, 3, 4.
TEST_F(OperationRunnerTest, FinishedMayStartTheNextOperation) {
    OperationRunner runner;
    std::vector<int> order;
    ASSERT_TRUE(runner.Start(
        QStringLiteral("a"), [&](IOperationContext&) { order.push_back(1); },
        [&] {
            order.push_back(2);
            EXPECT_TRUE(runner.Start(
                QStringLiteral("b"), [&](IOperationContext&) { order.push_back(3); },
                [&] { order.push_back(4); }));
        }));
    ASSERT_TRUE(runner.WaitIdle(5000));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// Leaving the scope cancels the work and waits for it, so ended is already true afterwards. The
// finished callback never runs, even after events are processed.
TEST_F(OperationRunnerTest, DestroyingCancelsAndWaitsForTheWork) {
    std::atomic<bool> ended{false};
    bool finishedRan = false;
    {
        OperationRunner runner;
        ASSERT_TRUE(runner.Start(
            QStringLiteral("z"),
            [&](IOperationContext& context) {
                while (!context.Cancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ended = true;
            },
            [&] { finishedRan = true; }));
    }
    EXPECT_TRUE(ended);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finishedRan);
}

// Acts as both sinks and records each call. Every drawing call checks that it runs on the
// application's thread.
class RecordingSinks : public IStatusPanel, public ILogSink {
  public:
    void ShowStatus(const std::string& caption, Colour) override {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        events.push_back("status:" + caption);
    }
    void AppendLine(const std::string& text, Colour) override {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        events.push_back("log:" + text);
        ++lines;
    }
    int LineCount() const override { return lines; }
    void ClearLines() override {
        events.push_back("clear");
        lines = 0;
    }
    void FocusLog() override {}
    bool LogWindowVisible() const override { return false; }
    std::vector<std::string> events;
    int lines = 0;
};

// The worker's calls are only queued, so nothing is drawn yet, but LineCount already counts the
// two queued lines. A direct call on the window's thread first draws everything queued, so it
// lands last. The later processEvents then finds nothing left to draw.
TEST_F(OperationRunnerTest, SinkRelayDrawsOnTheWindowThreadInOrder) {
    RecordingSinks target;
    MasterSinkRelay relay(&target, &target);
    std::thread worker([&] {
        relay.ShowStatus("开始发送", kYellow);
        relay.ShowStatus("第1次重试", kRed);
        relay.AppendLine("TX:01", kBlue);
        relay.AppendLine("RX:", kFuchsia);
        EXPECT_EQ(relay.LineCount(), 2);  // counted before it is drawn
    });
    worker.join();
    EXPECT_TRUE(target.events.empty());
    // A call on the window's thread comes after everything queued before it.
    relay.ShowStatus("", kBlue);
    EXPECT_EQ(target.events, (std::vector<std::string>{"status:开始发送", "status:第1次重试",
                                                       "log:TX:01", "log:RX:", "status:"}));
    QCoreApplication::processEvents();  // the queued hand-over finds nothing left
    EXPECT_EQ(target.events.size(), 5u);

    RecordingSinks other;
    std::thread second([&] { relay.AppendLine("TX:02", kBlue); });
    second.join();
    // Changing the log target first draws the line already queued to the old target, so the new
    // one receives nothing.
    relay.SetLogTarget(&other);  // the queued line still goes to the first log
    EXPECT_EQ(target.events.back(), "log:TX:02");
    EXPECT_TRUE(other.events.empty());
}

}  // namespace
}  // namespace tarvo
