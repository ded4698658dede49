/*
 * Writes a line's bytes into a pty master or a connected socket and counts what comes back. On a
 * pty, AsReceived reads the settings the monitor has just put on the slave side, so each frame
 * arrives as a UART at those settings would receive it. Put writes everything it is given, and
 * BytesBack drains returned bytes without blocking. PollingLine runs such a feeder on its own
 * thread until it is destroyed.
 */
#include "LineFeeder.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "UartReceiver.h"
#include "modbus/Modbus.h"
#include "serial/LineSettings.h"

namespace tarvo::test {
namespace {

void SleepMicros(int micros) {
    if (micros > 0) std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

// Appends the Modbus CRC, seeded with 0xFFFF, low byte first.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(0xFFFF, frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

}  // namespace

SerialSettings FarEndSettings(int ptyMasterFd) {
    SerialSettings s;
    ReadLineSettings(ptyMasterFd, &s);
    return s;
}

std::vector<uint8_t> LineFeeder::AsReceived(const std::vector<uint8_t>& bytes) const {
    if (!pty_) return bytes;
    return ReceiveAs(bytes, line_, FarEndSettings(fd_));
}

void LineFeeder::Put(const uint8_t* bytes, size_t length) {
    // Returned bytes are counted before each write, so BytesBack includes them even if nothing
    // calls it meanwhile.
    BytesBack();
    for (size_t done = 0; done < length;) {
        const ssize_t n = ::write(fd_, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // Any other error drops the rest of the data silently; a full buffer or an interrupt waits
        // up to 10 ms for room.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
}

long LineFeeder::BytesBack() {
    uint8_t buffer[256];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
        const ssize_t n = pty_ ? ::read(fd_, buffer, sizeof buffer)
                               : ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) break;
        back_ += n;
    }
    return back_;
}

void LineFeeder::Frame(const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> got = AsReceived(bytes);
    Put(got.data(), got.size());
}

void LineFeeder::Stream(const ReplayLine& replay, const FeedOptions& options) {
    if (options.paced) {
        for (const ReplayFrame& f : replay.frames) {
            SleepMicros(f.gapMicros);
            Frame(f.bytes);
        }
        return;
    }
    std::vector<uint8_t> bytes;
    for (const ReplayFrame& f : replay.frames) {
        const std::vector<uint8_t> got = AsReceived(f.bytes);
        bytes.insert(bytes.end(), got.begin(), got.end());
    }
    // The fixed seed gives the same cuts and gaps on every run; a piece is clipped to what is
    // left, so a draw of 64 with 10 bytes remaining writes 10.
    std::mt19937 rng(options.seed);
    std::uniform_int_distribution<size_t> piece(options.minPiece, options.maxPiece);
    std::uniform_int_distribution<int> gap(options.minGapMicros, options.maxGapMicros);
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min(piece(rng), bytes.size() - at);
        Put(bytes.data() + at, n);
        at += n;
        SleepMicros(gap(rng));
    }
}

PollingLine::PollingLine(int ptyMasterFd, const SerialSettings& line, int periodMicros)
    : feeder_(ptyMasterFd, line, true) {
    thread_ = std::thread([this, periodMicros] {
        using Clock = std::chrono::steady_clock;
        // Deadlines step forward from the start time, so the time spent writing and the 5 ms
        // between request and reply do not stretch the period.
        auto next = Clock::now();
        for (uint16_t n = 0; !stop_.load(); ++n) {
            // The live values of a module with eight channels, read at 0.
            feeder_.Frame(WithCrc({1, 4, 0, 0, 0, 20}));
            SleepMicros(5000);
            // A 40-byte reply answers the 20 registers requested; its bytes shift with n, so
            // successive replies differ.
            std::vector<uint8_t> reply{1, 4, 40};
            for (int i = 0; i < 40; ++i) reply.push_back(static_cast<uint8_t>(n + 7 * i));
            feeder_.Frame(WithCrc(reply));
            next += std::chrono::microseconds(periodMicros);
            std::this_thread::sleep_until(next);
        }
    });
}

PollingLine::~PollingLine() {
    // The thread checks stop_ only between cycles, so the join may wait out one period.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace tarvo::test
