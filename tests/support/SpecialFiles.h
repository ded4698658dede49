#pragma once
// A named pipe in a folder of its own, and a reader on it that takes what
// arrives on a thread, as a capture viewer reading a live capture would.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace tarvo::test {

class FifoReader {
  public:
    // Makes the pipe at `path` and starts reading it at once.
    explicit FifoReader(std::string path);
    ~FifoReader();  // stops reading and removes the pipe
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool Made() const { return made_; }
    // What arrived so far.
    std::string Received() const;
    // Waits up to `ms` until `bytes` or more arrived; false otherwise.
    bool AwaitBytes(size_t bytes, int ms) const;
    // Stops reading, after taking what is still in the pipe.
    void Stop();

  private:
    void Run(int fd);

    std::string path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

// Whether `path` is a named pipe.
bool IsFifo(const std::string& path);
// The file type bits of what `path` names (S_IFREG, S_IFCHR, ...); 0 when
// nothing is there.
mode_t FileKind(const std::string& path);

// The memory device `name` (null: minor 3, full: 7) as a node of its own in
// `folder` when one may be made (as root), so that a writer that renames over
// it replaces only that; the system's /dev/`name` otherwise, which no other
// user may replace.
std::string MemoryDevice(const std::string& folder, const std::string& name, unsigned minor);

// A unix socket bound at `path`, listening: its descriptor, -1 on failure.
int BoundSocket(const std::string& path);

}  // namespace tarvo::test
