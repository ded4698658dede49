#include "PosixListenPort.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "ExclusiveOpen.h"
#include "LineSettings.h"

namespace tarvo {

PosixListenPort::~PosixListenPort() {
    Close();
}

bool PosixListenPort::Open(const SerialSettings& settings, std::string* error) {
    Close();
    // Bytes handed over at once: the converter's latency timer would blur
    // every time the monitor measures.
    const int fd = OpenExclusiveLine(settings, error, PortAccess::ReadOnly);
    if (fd < 0) return false;
    fd_ = fd;
    return true;
}

void PosixListenPort::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

bool PosixListenPort::Reconfigure(const SerialSettings& settings, std::string* error) {
    if (fd_ < 0) {
        if (error) *error = "Port not open";
        return false;
    }
    if (!ApplyLineSettings(fd_, settings, error)) return false;
    // Input only: an output flush would have nothing to drop anyway.
    ::tcflush(fd_, TCIFLUSH);
    return true;
}

int PosixListenPort::Read(uint8_t* buffer, size_t length, int timeoutMs) {
    if (fd_ < 0) return -1;
    pollfd p{fd_, POLLIN, 0};
    const int n = ::poll(&p, 1, std::max(timeoutMs, 0));
    if (n < 0) return errno == EINTR ? 0 : -1;
    if (n == 0) return 0;
    const ssize_t got = ::read(fd_, buffer, length);
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    // Readable with nothing to read, or an error: the line hung up (a
    // converter pulled out, the far end of a pty closed).
    return (p.revents & (POLLHUP | POLLERR)) != 0 || got < 0 ? -1 : 0;
}

}  // namespace tarvo
