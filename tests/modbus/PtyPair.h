#pragma once
// A pseudo-terminal pair: the slave side is a tty path any program can open,
// the master side is the far end of the "line".

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {

class PtyPair {
  public:
    PtyPair() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slavePath_ = ::ptsname(master_);
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0 && !slavePath_.empty(); }
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    void Write(const std::vector<uint8_t>& bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) < 0) return;
    }
    // Up to `count` bytes, waiting at most `timeoutMs` for each.
    std::vector<uint8_t> Read(size_t count, int timeoutMs) const {
        std::vector<uint8_t> out;
        while (out.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) break;
            uint8_t buf[256];
            const ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - out.size()));
            if (n <= 0) break;
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

  private:
    int master_ = -1;
    std::string slavePath_;
};

// Points port number `number` at a device for the lifetime of the object,
// through a private port-link folder ($XDG_CONFIG_HOME/tarvo-max/ports/comN).
class PortLinkScope {
  public:
    PortLinkScope(int number, const std::string& device) {
        char tmpl[] = "/tmp/tarvo-ports-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        const char* old = ::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        const std::filesystem::path folder = root_ + "/tarvo-max/ports";
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink(device, folder / ("com" + std::to_string(number)));
    }
    ~PortLinkScope() {
        if (hadOld_)
            ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    std::string root_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace tarvo::test
