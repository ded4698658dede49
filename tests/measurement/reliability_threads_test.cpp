// The two threads at full speed on one real master: the polling thread reads
// live values while the GUI thread pauses it, reads and writes parameters,
// reconfigures it and changes the master's settings. Built with
// ThreadSanitizer, any data race fails the run; in every build, a message
// must carry only live values of the count it was read for, never a
// parameter value from the other thread's reply.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "measurement/ReadMeasurementThread.h"
#include "modbus/ModbusMaster.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

constexpr float kLiveBase = 100.0f;    // live value i reads kLiveBase + i
constexpr float kParamBase = 5000.0f;  // parameter at register r reads kParamBase + r

// A module on the end of a line: every request is answered at once, byte
// for byte as the module would.
class InstantModulePort : public ISerialPort {
  public:
    bool Open(const SerialSettings&, std::string*) override { return active_ = true; }
    bool Close() override {
        active_ = false;
        return true;
    }
    bool Active() const override { return active_; }
    void ClearDeviceBuffers() override { ClearDeviceInput(); }
    void ClearDeviceInput() override {
        std::lock_guard g(mutex_);
        line_.clear();
    }
    int SendData(const uint8_t* data, size_t length) override {
        std::vector<uint8_t> reply = Answer(data);
        std::lock_guard g(mutex_);
        ++requests_;
        line_.insert(line_.end(), reply.begin(), reply.end());
        return static_cast<int>(length);
    }
    int NotYetSend() override { return 0; }
    int ReadyForRead() override {
        std::lock_guard g(mutex_);
        return static_cast<int>(line_.size());
    }
    int Read(uint8_t* buffer, size_t length) override {
        std::lock_guard g(mutex_);
        size_t n = 0;
        for (; n < length && !line_.empty(); ++n) {
            buffer[n] = line_.front();
            line_.pop_front();
        }
        return static_cast<int>(n);
    }
    bool Dsr() override { return true; }
    bool WaitReadable(int) override { return ReadyForRead() > 0; }
    bool WaitSent(int) override { return true; }
    long Requests() {
        std::lock_guard g(mutex_);
        return requests_;
    }

  private:
    static void PutFloat(float v, std::vector<uint8_t>* out) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(bits >> shift));
    }
    static std::vector<uint8_t> Answer(const uint8_t* rq) {
        const uint8_t function = rq[1];
        const uint16_t start = uint16_t(rq[2] << 8 | rq[3]);
        const uint16_t count = uint16_t(rq[4] << 8 | rq[5]);
        std::vector<uint8_t> reply{rq[0], function};
        if (function == 102) {
            reply.insert(reply.end(), rq + 2, rq + 6);
        } else {
            reply.push_back(uint8_t(2 * count));
            for (int i = 0; i < count / 2; ++i)
                PutFloat(function == 4 ? kLiveBase + i : kParamBase + start + 2 * i, &reply);
        }
        const uint16_t crc = ModbusCrc16(0xFFFF, reply.data(), reply.size());
        reply.push_back(uint8_t(crc));
        reply.push_back(uint8_t(crc >> 8));
        return reply;
    }

    std::mutex mutex_;
    std::deque<uint8_t> line_;
    std::atomic<bool> active_{true};
    long requests_ = 0;
};

// Checks each message where it arrives, on the polling thread.
class CheckingSink : public IMeasurementSink {
  public:
    void PostMeasurement(MeasurementMessage&& m) override {
        ++messages_;
        if (m.values.size() != 8 && m.values.size() != 10) ++badCount_;
        for (size_t i = 0; i < m.values.size(); ++i)
            if (m.valid && m.values[i] != kLiveBase + i) ++foreignValues_;
    }
    std::atomic<long> messages_{0};
    std::atomic<long> badCount_{0};
    std::atomic<long> foreignValues_{0};
};

TEST(ReliabilityThreads, PollingBesideForegroundWorkKeepsEveryValueApart) {
    InstantModulePort port;
    TModbusMaster master(&port, nullptr, 256, 256, 5000, nullptr);
    master.SetRetryCount(2);
    PollIdleEvent idle;
    CheckingSink sink;
    TReadMeasurementThread poller(&idle, &sink);
    poller.ConfigurePolling({&master, 5, {{1, 10}}});
    poller.Start();

    ICaller window;
    long foregroundOk = 0, foregroundWrong = 0;
    const auto end = std::chrono::steady_clock::now() + 1500ms;
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        // The main window's pause: wait for the cycle to end, at most 1 s.
        if (round % 2 == 0) {
            idle.Wait(1000);
            poller.SetPollingEnabled(false);
        }
        for (int i = 0; i < 20; ++i) {
            const uint16_t reg = uint16_t(2 * (round * 20 + i) % 20000);
            float v = 0;
            const float* got = master.ReadParamValues(&window, 1, nullptr, 1, reg, &v);
            if (got && *got == kParamBase + reg)
                ++foregroundOk;
            else
                ++foregroundWrong;
            if (master.WriteParamValue(&window, 1, 1.5f, reg) != 1) ++foregroundWrong;
        }
        poller.SetPollingEnabled(true);
        // A later connection: another channel count, new master settings,
        // while the thread runs.
        poller.ConfigurePolling({&master, 5, {{1, uint8_t(round % 3 == 0 ? 8 : 10)}}});
        poller.SetPollInterval(uint16_t(3 + round % 4));
        master.SetTimeout(uint16_t(200 + round % 50));
        master.SetRetryCount(uint8_t(round % 4));
        std::this_thread::sleep_for(1ms);
    }
    poller.Terminate();

    EXPECT_GT(sink.messages_.load(), 5);
    EXPECT_EQ(sink.badCount_.load(), 0);
    EXPECT_EQ(sink.foreignValues_.load(), 0);
    EXPECT_GT(foregroundOk, 100);
    EXPECT_EQ(foregroundWrong, 0);
}

TEST(ReliabilityThreads, AbortEndsBothThreadsTransactionsAtOnce) {
    InstantModulePort port;
    TModbusMaster master(&port, nullptr, 256, 256, 5000, nullptr);
    PollIdleEvent idle;
    CheckingSink sink;
    TReadMeasurementThread poller(&idle, &sink);
    poller.ConfigurePolling({&master, 5, {{1, 10}}});
    poller.Start();
    std::this_thread::sleep_for(50ms);
    const long before = sink.messages_.load();
    master.SetAbort(true);  // the main window closing
    ICaller window;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(master.WriteParamValue(&window, 1, 1.0f, 0), -kResultAborted);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
    // Cycles are at least 50 ms apart.
    std::this_thread::sleep_for(300ms);
    poller.Terminate();
    EXPECT_GT(sink.messages_.load(), before);  // the thread goes on, its reads fail
    EXPECT_EQ(sink.foreignValues_.load(), 0);
}

}  // namespace
}  // namespace tarvo
