/*
 * Creates a named pipe and, if that succeeds, drains it on a background thread into a string read
 * under the mutex. An existing path gives no pipe and no thread, and only a pipe made here is
 * removed.
 */
#include "FifoReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace tarvo::test {

FifoReader::FifoReader(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    // Not blocking: the open does not wait for a writer, and a read with no
    // writer yet (0) or no data (EAGAIN) is tried again.
    const int fd = made_ ? ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd >= 0) thread_ = std::thread([this, fd] { Run(fd); });
}

FifoReader::~FifoReader() {
    Stop();
    if (made_) ::unlink(path_.c_str());
}

void FifoReader::Run(int fd) {
    char buffer[4096];
    // The stop flag is read before draining, so bytes written before Stop are still kept.
    for (bool last = false; !last;) {
        last = stop_.load();
        ssize_t n = 0;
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
    // Checks every 10 ms while waited ≤ ms: ms 25 checks at 0, 10, 20 and gives up after about 30
    // ms.
    for (int waited = 0; waited <= ms; waited += 10) {
        if (Received().size() >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void FifoReader::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool IsFifo(const std::string& path) {
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace tarvo::test
