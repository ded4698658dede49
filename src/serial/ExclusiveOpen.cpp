#include "ExclusiveOpen.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvo {
namespace {

int FailWith(int fd, int err, std::string* error) {
    if (fd >= 0) ::close(fd);
    if (error) *error = std::strerror(err);
    return -1;
}

}  // namespace

int OpenExclusive(const std::string& device, std::string* error, PortAccess access) {
    if (device.empty()) return FailWith(-1, ENOENT, error);
    const int mode = access == PortAccess::ReadOnly ? O_RDONLY : O_RDWR;
    const int fd = ::open(device.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FailWith(-1, errno, error);
    if (!::isatty(fd)) return FailWith(fd, ENOTTY, error);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK would read "Resource temporarily unavailable"; the
        // technician needs to hear that someone else holds the port.
        return FailWith(fd, errno == EWOULDBLOCK ? EBUSY : errno, error);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) return FailWith(fd, errno, error);
    return fd;
}

}  // namespace tarvo
