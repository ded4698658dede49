/*
 * These tests cover a poster that collects measurement messages, possibly from another thread, and
 * hands each ended round to a receiver QObject as one MeasurementEvent. The event is delivered
 * only when the receiver's event loop runs. MessageCatcher keeps one vector per event, so the
 * tests can check batching, order and the per-message fields. Other tests show that Purge affects
 * only one poster's own receiver, and follow real TReadMeasurementThread rounds through the
 * poster.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <thread>

#include "ui/session/MeasurementEvent.h"
#include "ui/session/MeasurementPoster.h"

namespace tarvo {
namespace {

class MessageCatcher : public QObject {
  public:
    // Holds one entry per MeasurementEvent, with its messages in posted order.
    std::vector<std::vector<MeasurementMessage>> rounds;  // one per event
    // Counts every other event, so Purge can be shown to spare unrelated events.
    int otherEvents = 0;
    size_t Received() const {
        size_t n = 0;
        for (const auto& round : rounds) n += round.size();
        return n;
    }

  protected:
    // Measurement events are consumed here; anything else goes to QObject and is counted.
    bool event(QEvent* e) override {
        if (e->type() == MeasurementEvent::EventType()) {
            rounds.push_back(static_cast<MeasurementEvent*>(e)->Messages());
            return true;
        }
        ++otherEvents;
        return QObject::event(e);
    }
};

// Builds a message for the tests. The slave defaults to 1.
MeasurementMessage Message(std::vector<float> values, uint32_t valid, uint8_t slave = 1) {
    MeasurementMessage m;
    m.slave = slave;
    m.values = std::move(values);
    m.valid = valid;
    return m;
}

class MeasurementPosterTest : public ::testing::Test {
  protected:
    // One QCoreApplication serves the whole process and is made only if none exists. argc and argv
    // are static because QCoreApplication keeps referring to them.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "measurement_poster_test";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    }

    MessageCatcher catcher;
    MeasurementPoster poster{&catcher};
};

TEST_F(MeasurementPosterTest, ARoundArrivesAsOneEventInOrderWithCountAndFlag) {
    std::thread polling([&] {
        poster.PostMeasurement(Message({1.5f, 2.5f, 3.5f}, 1, 1));
        poster.PostMeasurement(Message({0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0, 2));
    });
    polling.join();
    QCoreApplication::processEvents();
    // Posting alone sends nothing; only RoundEnded closes a batch.
    EXPECT_TRUE(catcher.rounds.empty());  // the round has not ended
    poster.RoundEnded();
    EXPECT_TRUE(catcher.rounds.empty());  // nothing runs until the GUI loop does
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.rounds.size(), 1u);
    const auto& round = catcher.rounds[0];
    ASSERT_EQ(round.size(), 2u);
    EXPECT_EQ(round[0].values, (std::vector<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(round[0].valid, 1u);
    EXPECT_EQ(round[1].slave, 2);
    EXPECT_EQ(round[1].values.size(), 5u);
    EXPECT_EQ(round[1].valid, 0u);
    poster.RoundEnded();  // an empty round posts nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(catcher.rounds.size(), 1u);
}

// Purge drops both the ended round's queued event and the message of the round not yet ended. The
// RoundEnded after Purge therefore posts nothing, while the plain QEvent::User still arrives. The
// poster keeps working afterwards.
TEST_F(MeasurementPosterTest, PurgeDropsPendingResultsOnly) {
    poster.PostMeasurement(Message({1.0f}, 1));
    poster.RoundEnded();
    poster.PostMeasurement(Message({2.0f}, 1));  // a round not ended yet
    QCoreApplication::postEvent(&catcher, new QEvent(QEvent::User));
    poster.Purge();
    poster.RoundEnded();
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.rounds.empty());
    EXPECT_EQ(catcher.otherEvents, 1);

    poster.PostMeasurement(Message({3.0f}, 1));
    poster.RoundEnded();
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.Received(), 1u);
    EXPECT_EQ(catcher.rounds[0][0].values, std::vector<float>{3.0f});
}

// The other poster's round reaches its receiver despite the Purge here.
TEST_F(MeasurementPosterTest, PurgeLeavesOtherReceiversAlone) {
    MessageCatcher other;
    MeasurementPoster otherPoster(&other);
    poster.PostMeasurement(Message({1.0f}, 1));
    poster.RoundEnded();
    otherPoster.PostMeasurement(Message({2.0f}, 1));
    otherPoster.RoundEnded();
    poster.Purge();
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.rounds.empty());
    ASSERT_EQ(other.Received(), 1u);
}

// The whole path: the real polling thread posting through the poster.
class ScriptedMaster : public IRegisterAccess {
  public:
    // Fills slave values as 10, 11, 12 and so on. Parameter reads and writes are not used here.
    const float* ReadInputValues(ICaller*, uint8_t, int32_t*, uint8_t n, uint16_t,
                                 float* dest) override {
        for (int i = 0; i < n; ++i) dest[i] = 10.0f + i;
        return dest;
    }
    const float* ReadParamValues(ICaller*, uint8_t, int32_t*, uint8_t, uint16_t, float*) override {
        return nullptr;
    }
    int32_t WriteParamValue(ICaller*, uint8_t, float, uint16_t) override { return -1; }
    bool Aborted() const override { return false; }
};

// Three slaves with 10, 4 and 4 values are polled. Every delivered event holds one message per
// slave, in slave order and sharing one round number. Slave 1's tenth value is 10 + 9 = 19.
TEST_F(MeasurementPosterTest, PollingThreadResultsReachTheReceiverARoundAtATime) {
    ScriptedMaster master;
    PollIdleEvent idle;
    TReadMeasurementThread thread(&idle, &poster);
    thread.ConfigurePolling(PollSettings{&master, 100, {{1, 10}, {2, 4}, {3, 4}}});
    thread.Start();
    ASSERT_TRUE(idle.Wait(5000));
    thread.Terminate();
    QCoreApplication::processEvents();
    ASSERT_FALSE(catcher.rounds.empty());
    for (const auto& round : catcher.rounds) {
        ASSERT_EQ(round.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(round[i].slave, i + 1);
        EXPECT_EQ(round[0].round, round[2].round);
    }
    const MeasurementMessage& first = catcher.rounds[0][0];
    EXPECT_EQ(first.values.size(), 10u);
    EXPECT_EQ(first.values[9], 19.0f);
    EXPECT_EQ(first.valid, 1u);
}

}  // namespace
}  // namespace tarvo
