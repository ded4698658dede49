// The three register operations: values handed over in host order and copied
// under the lock, refused requests, broadcasts, and two threads on one master.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "MasterFixture.h"

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// The reply to a function-103 request for one value: the register number as
// the value, so every answer tells which request it belongs to.
ScriptedReply EchoRegisterAsValue(const std::vector<uint8_t>& request) {
    // The request's bytes 2 and 3 are the start register, so a request for register 200 (00 C8) is
    // answered with 200.0.
    const float value = static_cast<float>(request[2] << 8 | request[3]);
    uint8_t be[4];
    std::memcpy(be, &value, 4);
    // The float's bytes are reordered to the big-endian order the scripted replies carry (41 00 00
    // 00 is 8.0).
    SwapBytes32(be, 1);
    std::vector<uint8_t> reply = {request[0], request[1], 4, be[0], be[1], be[2], be[3]};
    // The CRC covers slave, function, byte count and value, and goes on low byte first.
    const uint16_t crc = ModbusCrc16(0xFFFF, reply.data(), reply.size());
    reply.push_back(static_cast<uint8_t>(crc));
    reply.push_back(static_cast<uint8_t>(crc >> 8));
    // Here the reply starts 3 ms after the request, and its bytes follow 200 µs apart.
    return {reply, 3, 200};
}

TEST_F(MasterTest, PollingReadOfTenValuesInHostOrder) {
    // The byte count 0x28 is 40: ten values of four bytes. The request asks for 0x14 = 20
    // registers, two per value.
    std::vector<uint8_t> reply = Hex("01 04 28");
    for (int i = 0; i < 10; ++i) {
        // The values run from -3.0 in steps of 1.25, all exact in a float, so the exact
        // comparisons below hold.
        const float v = 1.25f * static_cast<float>(i) - 3.0f;
        uint8_t be[4];
        std::memcpy(be, &v, 4);
        SwapBytes32(be, 1);
        reply.insert(reply.end(), be, be + 4);
    }
    const uint16_t crc = ModbusCrc16(0xFFFF, reply.data(), reply.size());
    reply.push_back(static_cast<uint8_t>(crc));
    reply.push_back(static_cast<uint8_t>(crc >> 8));
    port.Script({reply, 4, 100});

    int32_t r = -1;
    ASSERT_EQ(master.ReadInputValues(&thread, 1, &r, 10, 0, values), values);
    EXPECT_EQ(r, 0);
    EXPECT_THAT(port.Sent(), ElementsAre(WithCrc("01 04 00 00 00 14")));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(values[i], 1.25f * static_cast<float>(i) - 3.0f) << i;
    // A read for the polling caller shows nothing on the panel and writes no log line.
    EXPECT_TRUE(panel.shown.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MasterTest, RefusedRequestNeverTakesAnEarlierReply) {
    port.Script({kReadReply, 2});
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    // The sentinel shows whether any refused request below copies a value from the earlier reply.
    values[0] = -1.0f;
    log.lines.clear();

    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r, 9753), nullptr) << "odd start register";
    EXPECT_EQ(r, kResultUnsupported);
    EXPECT_EQ(master.ReadParamValues(&window, 1, &r, 63, 0, values), nullptr)
        << "126 registers do not fit one reply";
    EXPECT_EQ(master.WriteParamValue(&window, 1, 1.0f, 17921), -1);
    EXPECT_EQ(values[0], -1.0f);
    // Only the first read reached the port, so the refusals happen before anything is sent, and
    // the master is left idle.
    EXPECT_EQ(port.Sent().size(), 1u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(master.State(), kStateIdle);

    port.Script({kReadReply, 2});
    EXPECT_NE(ReadParam(&window, nullptr), nullptr) << "the master is usable again";
}

TEST_F(MasterTest, BroadcastIsSentOnceAndAwaitsNothing) {
    // Slave 0 is the broadcast address: the write counts as sent, and the read returns no values
    // but result 0.
    EXPECT_EQ(Write(&window, 0), 1);
    int32_t r = -1;
    EXPECT_EQ(master.ReadParamValues(&window, 0, &r, 1, 9752, values), nullptr);
    EXPECT_EQ(r, 0);
    const auto sent = port.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], 0);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"TX:" + LogHex(sent[0]), "TX:" + LogHex(sent[1])}));
    EXPECT_THAT(panel.Captions(), ElementsAre("", ""));
    // No reply time-out was waited out on the fake clock.
    EXPECT_LT(ElapsedMs(), 1);
}

TEST_F(MasterTest, BroadcastThatCannotBeSentIsNotASuccess) {
    // With the bus-idle wait on and DSR low, the broadcast is never sent and gives -16, not the 1
    // a sent broadcast gives.
    master.SetBusIdleWait(true);
    port.SetDsr(false);
    EXPECT_EQ(Write(&window, 0), -16);
    EXPECT_TRUE(port.Sent().empty());
}

TEST_F(MasterTest, LockOwnerMayEnterAgain) {
    port.Script({kReadReply, 2});
    // The thread that already holds the lock can still run a transaction and must release the lock
    // after it.
    ASSERT_TRUE(master.AcquireMaster());
    EXPECT_NE(ReadParam(&window, nullptr), nullptr);
    master.ReleaseMaster();
}

// Holds the master's lock on another thread until told to let go.
class LockHolder {
  public:
    explicit LockHolder(TModbusMaster& m)
        : thread_([this, &m] {
              m.AcquireMaster();
              {
                  std::lock_guard<std::mutex> g(mutex_);
                  // The flag is set under the mutex before the notify, so the constructor's wait
                  // cannot miss it.
                  holding_ = true;
              }
              cv_.notify_all();
              std::unique_lock<std::mutex> g(mutex_);
              cv_.wait(g, [this] { return release_; });
              m.ReleaseMaster();
          }) {
        // The constructor returns only once the other thread holds the master, so a test starts
        // with the lock taken.
        std::unique_lock<std::mutex> g(mutex_);
        cv_.wait(g, [this] { return holding_; });
    }
    ~LockHolder() {
        {
            std::lock_guard<std::mutex> g(mutex_);
            release_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool holding_ = false;
    bool release_ = false;
    std::thread thread_;
};

TEST_F(MasterTest, LockNotObtainedWithinTimeoutSendsNothing) {
    // The 60 ms time-out also bounds the wait for the lock, measured here on the real clock.
    master.SetTimeout(60);
    {
        LockHolder holder(master);
        const auto t0 = std::chrono::steady_clock::now();
        int32_t r = -1;
        EXPECT_EQ(ReadParam(&window, &r), nullptr);
        EXPECT_EQ(r, kResultTimeout);
        EXPECT_GE(std::chrono::steady_clock::now() - t0, 60ms);
        EXPECT_EQ(Write(&window), -1);
        EXPECT_TRUE(port.Sent().empty());
        EXPECT_TRUE(log.lines.empty());
    }
    // Once the holder's destructor releases the lock, the master works again.
    port.Script({kReadReply, 2});
    EXPECT_NE(ReadParam(&window, nullptr), nullptr);
}

TEST_F(MasterTest, ContendingThreadsTakeTurnsAndKeepTheirOwnReplies) {
    // Each reply carries the register that was asked for, so a reply handed to the wrong thread
    // shows up as a wrong value.
    port.RespondWith(EchoRegisterAsValue);
    // The first wait of the first transaction lasts long in real time, so the
    // other thread arrives while the lock is held.
    std::atomic<bool> slowed{false};
    port.OnWait([&] {
        if (!slowed.exchange(true)) std::this_thread::sleep_for(30ms);
    });
    constexpr int kRounds = 50;
    std::atomic<int> wrong{0};
    auto worker = [&](ICaller* caller, uint16_t reg) {
        float mine[1];
        for (int i = 0; i < kRounds; ++i) {
            int32_t r = -1;
            if (!master.ReadParamValues(caller, 1, &r, 1, reg, mine) ||
                mine[0] != static_cast<float>(reg))
                ++wrong;
        }
    };
    std::thread poller(worker, &thread, 100);
    worker(&window, 200);
    poller.join();
    EXPECT_EQ(wrong.load(), 0);
    // Two threads of 50 rounds each make 100 requests, one send each.
    EXPECT_EQ(port.Sent().size(), 2u * kRounds);
    // Only the window's transactions were logged: a request and a reply each.
    ASSERT_EQ(log.lines.size(), 2u * kRounds);
    for (size_t i = 0; i < log.lines.size(); i += 2)
        EXPECT_EQ(log.lines[i].text.substr(0, 14), "TX:01 67 00 C8") << i;
}

}  // namespace
}  // namespace tarvo::test
