#pragma once
// A serial port whose line carries the fuzz input. Each request sent pulls the
// next segment of the input onto the line; waits advance a fake clock, so a
// silent line times out at once instead of after real seconds.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "modbus/FakeClock.h"
#include "serial/SerialPort.h"

namespace tarvo::fuzz {

// Reads bytes off the fuzz input front to back; exhausted input reads as 0.
class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
    size_t Left() const { return size_ - pos_; }
    // Up to `n` bytes; `*got` how many there were.
    const uint8_t* Take(size_t n, size_t* got) {
        *got = n < Left() ? n : Left();
        const uint8_t* p = data_ + pos_;
        pos_ += *got;
        return p;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class FuzzPort : public ISerialPort {
  public:
    FuzzPort(FuzzInput* input, test::FakeClock* clock) : input_(input), clock_(clock) {}

    // The port closes (converter pulled out) after this many bytes were read;
    // negative: never.
    void CloseAfterReads(int n) { closeAfter_ = n; }

    bool Open(const SerialSettings&, std::string*) override { return active_ = true; }
    bool Close() override {
        active_ = false;
        return true;
    }
    bool Active() const override { return active_; }
    void ClearDeviceBuffers() override { line_.clear(); }
    void ClearDeviceInput() override { line_.clear(); }
    int SendData(const uint8_t*, size_t length) override {
        // Segment: one length byte, then that many bytes of the reply.
        size_t got = 0;
        const uint8_t* bytes = input_->Take(input_->Byte(), &got);
        line_.insert(line_.end(), bytes, bytes + got);
        return static_cast<int>(length);
    }
    int NotYetSend() override { return 0; }
    int ReadyForRead() override { return static_cast<int>(line_.size()); }
    int Read(uint8_t* buffer, size_t length) override {
        if (!active_) return -1;
        size_t n = 0;
        while (n < length && !line_.empty()) {
            buffer[n++] = line_.front();
            line_.pop_front();
        }
        if (closeAfter_ >= 0 && (reads_ += static_cast<int>(n)) >= closeAfter_) active_ = false;
        return static_cast<int>(n);
    }
    bool Dsr() override { return true; }
    bool WaitReadable(int timeoutMs) override {
        if (!line_.empty()) return true;
        clock_->AdvanceMs(timeoutMs);
        return false;
    }
    bool WaitSent(int) override { return true; }

  private:
    FuzzInput* input_;
    test::FakeClock* clock_;
    std::deque<uint8_t> line_;
    bool active_ = true;
    int closeAfter_ = -1;
    int reads_ = 0;
};

}  // namespace tarvo::fuzz
