#include "PosixSerialPort.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "ExclusiveOpen.h"
#include "LineSettings.h"

namespace tarvo {
namespace {

int CharacterMicros(const SerialSettings& s) {
    return s.baudRate == 0 ? 0 : static_cast<int>(CharacterBits(s) * 1000000LL / s.baudRate) + 1;
}

}  // namespace

PosixSerialPort::~PosixSerialPort() {
    Close();
}

bool PosixSerialPort::Open(const SerialSettings& settings, std::string* error) {
    Close();
    const int fd = OpenExclusiveLine(settings, error);
    if (fd < 0) return false;
    fd_ = fd;
    charMicros_ = CharacterMicros(settings);
    return true;
}

bool PosixSerialPort::Close() {
    if (fd_ < 0) return true;
    // Closing drops the flock and the exclusive mode with the descriptor.
    const int fd = fd_;
    fd_ = -1;
    rxHead_ = rxTail_ = 0;
    return ::close(fd) == 0 || errno == EINTR;
}

void PosixSerialPort::ClearDeviceBuffers() {
    rxHead_ = rxTail_ = 0;
    if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

void PosixSerialPort::ClearDeviceInput() {
    rxHead_ = rxTail_ = 0;
    if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

int PosixSerialPort::SendData(const uint8_t* data, size_t length) {
    if (fd_ < 0) return -1;
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd_, data + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno != EAGAIN) {
            return -1;
        } else {
            // The output buffer is full (stuck handshake): the caller waits
            // for room within its own time-out.
            break;
        }
    }
    return static_cast<int>(done);
}

int PosixSerialPort::NotYetSend() {
    int queued = 0;
    if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &queued) != 0) return 0;
    return queued;
}

int PosixSerialPort::ReadyForRead() {
    if (Buffered() > 0) return Buffered();
    int ready = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &ready) != 0) return 0;
    return ready;
}

int PosixSerialPort::Read(uint8_t* buffer, size_t length) {
    if (fd_ < 0) return -1;
    if (Buffered() == 0) {
        rxHead_ = rxTail_ = 0;
        const ssize_t n = ::read(fd_, rxBuffer_.data(), rxBuffer_.size());
        if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
        rxTail_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(length, static_cast<size_t>(Buffered()));
    std::copy_n(rxBuffer_.data() + rxHead_, n, buffer);
    rxHead_ += n;
    return static_cast<int>(n);
}

bool PosixSerialPort::Dsr() {
    int lines = 0;
    // A pty has no modem lines (ENOTTY): DSR then reads as not asserted.
    if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &lines) != 0) return false;
    return (lines & TIOCM_DSR) != 0;
}

bool PosixSerialPort::WaitReadable(int timeoutMs) {
    if (fd_ < 0) return false;
    if (Buffered() > 0) return true;
    pollfd p{fd_, POLLIN, 0};
    const int n = ::poll(&p, 1, std::max(timeoutMs, 0));
    if (n <= 0) return false;
    if ((p.revents & (POLLHUP | POLLERR)) == 0) return (p.revents & POLLIN) != 0;
    // A hung-up line (converter unplugged, far end of a pty closed) is
    // reported at once and for ever; sleeping out the slice keeps the caller
    // from spinning. Bytes that came before the hang-up are still handed out.
    if (ReadyForRead() > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeoutMs, 0)));
    return false;
}

bool PosixSerialPort::WaitSent(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int queued = NotYetSend();
        if (queued == 0) return true;
        if (Clock::now() >= deadline) return false;
        // Sleep about as long as the queued characters need, in slices of at
        // most 1 ms so that the caller's deadline is kept.
        const long micros = std::clamp<long>(static_cast<long>(queued) * charMicros_, 100, 1000);
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
}

}  // namespace tarvo
