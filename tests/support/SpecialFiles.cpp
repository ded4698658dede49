/*
 * Makes special files for tests: a named pipe drained by a background thread into a mutex-guarded
 * string, and helpers that read a path's file type, make a private memory-device node and bind a
 * listening unix socket. The constructor makes the pipe and starts Run on a thread only when the
 * pipe was made and opened. Stop sets the atomic flag and joins, and the destructor calls Stop
 * before unlinking, so the thread never outlives the buffer it writes. Received and AwaitBytes
 * read the buffer under the same mutex that Run appends under.
 */
#include "SpecialFiles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace tarvo::test {

FifoReader::FifoReader(std::string path) : path_(std::move(path)) {
    // mkfifo fails when something already sits at the path; made_ then stays false, no thread
    // starts and the destructor leaves that file alone.
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    // Not blocking: the open does not wait for a writer, and a read with no
    // writer yet (0) or no data (EAGAIN) is tried again.
    const int fd = made_ ? ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    // The thread captures this, so the object must stay where it is; copying is deleted and Stop
    // joins before any member is destroyed. When the open fails, thread_ is never started and Stop
    // only sets the flag.
    if (fd >= 0) thread_ = std::thread([this, fd] { Run(fd); });
}

FifoReader::~FifoReader() {
    Stop();
    if (made_) ::unlink(path_.c_str());
}

void FifoReader::Run(int fd) {
    char buffer[4096];
    for (bool last = false; !last;) {
        // The flag is read before the pipe is drained, so the pass that sees it set still empties
        // the pipe once more: bytes written before Stop are kept.
        last = stop_.load();
        ssize_t n = 0;
        // A read returns 0 while no writer has the pipe open and -1 with EAGAIN while it is empty;
        // either ends this inner loop, and the outer loop tries again after 10 ms.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(mutex_);
            received_.append(buffer, size_t(n));
        }
        if (!last) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
}

std::string FifoReader::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool FifoReader::AwaitBytes(size_t bytes, int ms) const {
    // Checks every 10 ms, floor(ms/10)+1 times: for ms = 25 it checks at 0, 10 and 20 and gives up
    // after about 30 ms; ms = 0 checks once.
    for (int waited = 0; waited <= ms; waited += 10) {
        if (Received().size() >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void FifoReader::Stop() {
    stop_ = true;
    // A second Stop finds the thread already joined and only sets the flag again.
    if (thread_.joinable()) thread_.join();
}

bool IsFifo(const std::string& path) {
    return FileKind(path) == S_IFIFO;
}

mode_t FileKind(const std::string& path) {
    struct stat info = {};
    // Masking with S_IFMT keeps only the type bits; stat follows a symbolic link, so a link to a
    // pipe counts as a pipe. A failing stat gives 0.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

std::string MemoryDevice(const std::string& folder, const std::string& name, unsigned minor) {
    const std::string node = folder + '/' + name;
    // On any mknod failure, such as a missing privilege or an existing node, the system's own
    // device path is returned instead.
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return node;
    return "/dev/" + name;
}

int BoundSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // Listens with a backlog of 1; binding fails when something already exists at the path.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 1) == 0)
        return fd;
    // The socket is closed on any failed step, so the caller holds no descriptor when it gets -1.
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace tarvo::test
