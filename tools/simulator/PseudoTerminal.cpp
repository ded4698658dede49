/*
 * Creates a pseudo-terminal pair in raw mode for the simulated module and closes its descriptors
 * on destruction. Open must succeed before Fd or DevicePath hold anything useful. Open stops at
 * the first call that fails and leaves any descriptor it already opened for the destructor to
 * close.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarvo::sim {
namespace {

// Builds the message from errno, so it must be called straight after the failing call, before
// anything else can change errno; callers return its false at once.
bool Fail(const char* what, std::string* error) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    return false;
}

}  // namespace

PseudoTerminal::~PseudoTerminal() {
    if (keepOpenFd_ >= 0) ::close(keepOpenFd_);
    if (masterFd_ >= 0) ::close(masterFd_);
}

bool PseudoTerminal::Open(std::string* error) {
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (masterFd_ < 0) return Fail("posix_openpt", error);
    if (::grantpt(masterFd_) != 0) return Fail("grantpt", error);
    if (::unlockpt(masterFd_) != 0) return Fail("unlockpt", error);
    char name[128];
    if (::ptsname_r(masterFd_, name, sizeof name) != 0) return Fail("ptsname", error);
    devicePath_ = name;

    keepOpenFd_ = ::open(name, O_RDWR | O_NOCTTY);
    if (keepOpenFd_ < 0) return Fail(name, error);
    // No echo, no line editing, no CR/LF translation: Modbus bytes are binary.
    termios tio{};
    if (::tcgetattr(keepOpenFd_, &tio) != 0) return Fail("tcgetattr", error);
    ::cfmakeraw(&tio);
    if (::tcsetattr(keepOpenFd_, TCSANOW, &tio) != 0) return Fail("tcsetattr", error);

    // Only the module's end is made non-blocking. The kept-open descriptor is used here only for
    // the terminal settings and for flushing.
    const int flags = ::fcntl(masterFd_, F_GETFL);
    if (flags < 0 || ::fcntl(masterFd_, F_SETFL, flags | O_NONBLOCK) != 0)
        return Fail("fcntl", error);
    return true;
}

void PseudoTerminal::DropUnread() {
    int unread = 0;
    // FIONREAD is checked first so the flush runs only when bytes are actually waiting; TCIFLUSH
    // then discards them.
    if (keepOpenFd_ >= 0 && ::ioctl(keepOpenFd_, FIONREAD, &unread) == 0 && unread > 0)
        ::tcflush(keepOpenFd_, TCIFLUSH);
}

}  // namespace tarvo::sim
