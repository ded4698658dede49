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
    std::vector<MeasurementMessage> received;
    int otherEvents = 0;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == MeasurementEvent::EventType()) {
            received.push_back(static_cast<MeasurementEvent*>(e)->Message());
            return true;
        }
        ++otherEvents;
        return QObject::event(e);
    }
};

MeasurementMessage Message(std::vector<float> values, uint32_t valid) {
    MeasurementMessage m;
    m.values = std::move(values);
    m.valid = valid;
    return m;
}

class MeasurementPosterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "measurement_poster_test";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    }

    MessageCatcher catcher;
    MeasurementPoster poster{&catcher};
};

TEST_F(MeasurementPosterTest, DeliversFromThePollingThreadInOrderWithCountAndFlag) {
    std::thread polling([&] {
        poster.PostMeasurement(Message({1.5f, 2.5f, 3.5f}, 1));
        poster.PostMeasurement(Message({0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0));
    });
    polling.join();
    EXPECT_TRUE(catcher.received.empty());  // nothing runs until the GUI loop does
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.received.size(), 2u);
    EXPECT_EQ(catcher.received[0].values, (std::vector<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(catcher.received[0].valid, 1u);
    EXPECT_EQ(catcher.received[1].values.size(), 5u);
    EXPECT_EQ(catcher.received[1].valid, 0u);
}

TEST_F(MeasurementPosterTest, PurgeDropsPendingResultsOnly) {
    poster.PostMeasurement(Message({1.0f}, 1));
    poster.PostMeasurement(Message({2.0f}, 1));
    QCoreApplication::postEvent(&catcher, new QEvent(QEvent::User));
    poster.Purge();
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.received.empty());
    EXPECT_EQ(catcher.otherEvents, 1);

    poster.PostMeasurement(Message({3.0f}, 1));
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.received.size(), 1u);
    EXPECT_EQ(catcher.received[0].values, std::vector<float>{3.0f});
}

TEST_F(MeasurementPosterTest, PurgeLeavesOtherReceiversAlone) {
    MessageCatcher other;
    MeasurementPoster otherPoster(&other);
    poster.PostMeasurement(Message({1.0f}, 1));
    otherPoster.PostMeasurement(Message({2.0f}, 1));
    poster.Purge();
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.received.empty());
    ASSERT_EQ(other.received.size(), 1u);
}

// The whole path: the real polling thread posting through the poster.
class ScriptedMaster : public IRegisterAccess {
  public:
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

TEST_F(MeasurementPosterTest, PollingThreadResultsReachTheReceiver) {
    ScriptedMaster master;
    PollIdleEvent idle;
    TReadMeasurementThread thread(&idle, &poster);
    thread.ConfigurePolling(PollSettings{&master, 100, {{1, 10}}});
    thread.Start();
    ASSERT_TRUE(idle.Wait(5000));
    thread.Terminate();
    QCoreApplication::processEvents();
    ASSERT_FALSE(catcher.received.empty());
    EXPECT_EQ(catcher.received[0].values.size(), 10u);
    EXPECT_EQ(catcher.received[0].values[9], 19.0f);
    EXPECT_EQ(catcher.received[0].valid, 1u);
}

}  // namespace
}  // namespace tarvo
