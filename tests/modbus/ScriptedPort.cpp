/*
 * Each send takes the head of the script, or the responder's answer when the script is empty, or
 * else silence. The reply's bytes are queued with arrival times on the fake clock. Read and
 * ReadyForRead see only bytes whose time has come. WaitReadable moves the clock forward to the
 * first queued byte, or to the end of the timeout, instead of sleeping. One mutex guards the
 * script, the queue and the send records. The wait hook runs before that lock is taken, so it may
 * call back into the port.
 */
#include "ScriptedPort.h"

#include <algorithm>

namespace tarvo::test {

void ScriptedPort::Script(ScriptedReply reply) {
    std::lock_guard<std::mutex> g(mutex_);
    script_.push_back(std::move(reply));
}

void ScriptedPort::ScriptSilence(int times) {
    // Each silence is an empty reply, so one send uses it up and queues nothing; a count of zero
    // or less scripts nothing.
    for (int i = 0; i < times; ++i) Script({});
}

void ScriptedPort::Arrive(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> g(mutex_);
    // Every byte gets the current time, so it is readable at once, and the next ClearDeviceInput
    // also throws it away.
    for (uint8_t b : bytes) incoming_.push_back({clock_->Micros(), b});
}

std::vector<std::vector<uint8_t>> ScriptedPort::Sent() const {
    std::lock_guard<std::mutex> g(mutex_);
    return sent_;
}

std::vector<int64_t> ScriptedPort::SentAt() const {
    std::lock_guard<std::mutex> g(mutex_);
    return sentAt_;
}

bool ScriptedPort::Open(const SerialSettings& settings, std::string* error) {
    ++openCalls;
    lastSettings = settings;
    // When an open error is set, the call is still counted and the settings recorded, but active_
    // is left as it was.
    if (!openError_.empty()) {
        if (error) *error = openError_;
        return false;
    }
    active_ = true;
    return true;
}

bool ScriptedPort::Close() {
    ++closeCalls;
    // With stuckOpen the close is counted and reported as done, yet Active keeps returning true.
    if (!stuckOpen_) active_ = false;
    return true;
}

void ScriptedPort::ClearDeviceBuffers() {
    ++clearBuffersCalls;
    ClearDeviceInput();
}

void ScriptedPort::ClearDeviceInput() {
    std::lock_guard<std::mutex> g(mutex_);
    DropArrived();
}

void ScriptedPort::DropArrived() {
    // Only due bytes at the front go, and the loop stops at the first byte not yet due. A reply
    // delayed past the clear therefore survives it, and so does any due byte queued behind it.
    const int64_t now = clock_->Micros();
    while (!incoming_.empty() && incoming_.front().atMicros <= now) incoming_.pop_front();
}

int ScriptedPort::SendData(const uint8_t* data, size_t length) {
    std::lock_guard<std::mutex> g(mutex_);
    sent_.emplace_back(data, data + length);
    sentAt_.push_back(clock_->Micros());
    ScriptedReply reply;
    if (!script_.empty()) {
        reply = script_.front();
        script_.pop_front();
    } else if (responder_) {
        reply = responder_(sent_.back());
    }
    // For example, a send at T with delayMs 2 and byteGapUs 500 queues three bytes at T+2000,
    // T+2500 and T+3000 µs.
    int64_t at = clock_->Micros() + reply.delayMs * 1000LL;
    for (uint8_t b : reply.bytes) {
        incoming_.push_back({at, b});
        at += reply.byteGapUs;
    }
    return static_cast<int>(length);
}

int ScriptedPort::ArrivedCount() const {
    const int64_t now = clock_->Micros();
    return static_cast<int>(std::count_if(incoming_.begin(), incoming_.end(),
                                          [now](const Pending& p) { return p.atMicros <= now; }));
}

int ScriptedPort::ReadyForRead() {
    std::lock_guard<std::mutex> g(mutex_);
    // An inactive port reports nothing to read but keeps its queue.
    return active_ ? ArrivedCount() : 0;
}

int ScriptedPort::Read(uint8_t* buffer, size_t length) {
    std::lock_guard<std::mutex> g(mutex_);
    size_t n = 0;
    while (n < length && !incoming_.empty() && incoming_.front().atMicros <= clock_->Micros()) {
        buffer[n++] = incoming_.front().byte;
        incoming_.pop_front();
    }
    if (n == 0) ++emptyReads;
    return static_cast<int>(n);
}

bool ScriptedPort::WaitReadable(int timeoutMs) {
    ++waits;
    // The hook runs before the time is read, so a close or abort it makes is already in effect for
    // this wait.
    if (onWait_) onWait_();
    std::lock_guard<std::mutex> g(mutex_);
    const int64_t now = clock_->Micros();
    const int64_t limit = now + timeoutMs * 1000LL;
    // Only the queue front decides the result. With now at 1,000,000 and a 100 ms timeout, a byte
    // due at 1,030,000 advances the clock 30 ms and returns true. A front due at 1,200,000
    // advances it the full 100 ms and returns false. A byte already due advances the clock by
    // nothing, since AdvanceMicros ignores values that are not positive.
    if (!incoming_.empty() && incoming_.front().atMicros <= limit) {
        clock_->AdvanceMicros(incoming_.front().atMicros - now);
        return true;
    }
    clock_->AdvanceMicros(limit - now);
    return false;
}

}  // namespace tarvo::test
