#pragma once
// A serial port driven by a script: each SendData takes the next scripted
// reply, whose bytes "arrive" at given times on the fake clock. Waits advance
// the clock instead of sleeping.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "FakeClock.h"
#include "serial/SerialPort.h"

namespace tarvo::test {

struct ScriptedReply {
    std::vector<uint8_t> bytes;  // empty = the module stays silent
    int delayMs = 0;             // from the send to the first byte
    int byteGapUs = 0;           // between following bytes
};

class ScriptedPort : public ISerialPort {
  public:
    explicit ScriptedPort(FakeClock* clock) : clock_(clock) {}

    // Script
    void Script(ScriptedReply reply);
    void ScriptSilence(int times = 1);
    // Bytes that arrive now, whether or not anything was sent.
    void Arrive(const std::vector<uint8_t>& bytes);
    // Answers every request that finds the script empty.
    void RespondWith(std::function<ScriptedReply(const std::vector<uint8_t>&)> responder) {
        responder_ = std::move(responder);
    }
    std::vector<std::vector<uint8_t>> Sent() const;
    // Fake-clock time of each send, microseconds.
    std::vector<int64_t> SentAt() const;
    void SetDsr(bool on) { dsr_ = on; }
    void SetActive(bool on) { active_ = on; }
    // Close() succeeds but the port keeps reporting open.
    void SetStuckOpen(bool on) { stuckOpen_ = on; }
    void SetOpenError(std::string error) { openError_ = std::move(error); }
    // Runs inside every wait on the port (to set the abort flag, close the
    // port or block a thread at a chosen moment).
    void OnWait(std::function<void()> hook) { onWait_ = std::move(hook); }

    int closeCalls = 0;
    int clearBuffersCalls = 0;
    int openCalls = 0;
    int waits = 0;       // WaitReadable calls: each a wake on a real port
    int emptyReads = 0;  // Read calls that found nothing: wasted system calls
    SerialSettings lastSettings;

    // ISerialPort
    bool Open(const SerialSettings& settings, std::string* error) override;
    bool Close() override;
    bool Active() const override { return active_; }
    void ClearDeviceBuffers() override;
    void ClearDeviceInput() override;
    int SendData(const uint8_t* data, size_t length) override;
    int NotYetSend() override { return 0; }
    int ReadyForRead() override;
    int Read(uint8_t* buffer, size_t length) override;
    bool Dsr() override { return dsr_; }
    bool WaitReadable(int timeoutMs) override;
    bool WaitSent(int) override { return true; }

  private:
    struct Pending {
        int64_t atMicros;
        uint8_t byte;
    };
    void DropArrived();
    int ArrivedCount() const;

    FakeClock* clock_;
    mutable std::mutex mutex_;
    std::deque<ScriptedReply> script_;
    std::deque<Pending> incoming_;
    std::vector<std::vector<uint8_t>> sent_;
    std::vector<int64_t> sentAt_;
    std::function<void()> onWait_;
    std::function<ScriptedReply(const std::vector<uint8_t>&)> responder_;
    std::string openError_;
    bool active_ = true;
    bool dsr_ = true;
    bool stuckOpen_ = false;
};

}  // namespace tarvo::test
