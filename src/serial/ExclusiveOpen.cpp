#include "ExclusiveOpen.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "LineSettings.h"

namespace tarvo {
namespace {

int FailWith(int fd, int err, std::string* error) {
    if (fd >= 0) ::close(fd);
    if (error) *error = std::strerror(err);
    return -1;
}

// A tty left cooked (never set since it appeared) echoes what it receives
// onto the line. A listener must not: echo goes off at once, before
// anything else, and whatever it queued meanwhile is dropped unsent.
void StopEcho(int fd) {
    struct termios t {};
    if (::tcgetattr(fd, &t) != 0 || (t.c_lflag & (ECHO | ECHONL)) == 0) return;
    t.c_lflag &= ~(ECHO | ECHONL);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCOFLUSH);
}

}  // namespace

int OpenExclusive(const std::string& device, std::string* error, PortAccess access) {
    if (device.empty()) return FailWith(-1, ENOENT, error);
    const int mode = access == PortAccess::ReadOnly ? O_RDONLY : O_RDWR;
    const int fd = ::open(device.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FailWith(-1, errno, error);
    if (access == PortAccess::ReadOnly) StopEcho(fd);
    if (!::isatty(fd)) return FailWith(fd, ENOTTY, error);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK would read "Resource temporarily unavailable"; the
        // technician needs to hear that someone else holds the port.
        return FailWith(fd, errno == EWOULDBLOCK ? EBUSY : errno, error);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) return FailWith(fd, errno, error);
    return fd;
}

int OpenExclusiveLine(const SerialSettings& settings, std::string* error, PortAccess access) {
    const int fd = OpenExclusive(settings.device, error, access);
    if (fd < 0) return -1;
    if (!ApplyLineSettings(fd, settings, error)) {
        ::close(fd);
        return -1;
    }
    RequestLowLatency(fd);
    return fd;
}

}  // namespace tarvo
