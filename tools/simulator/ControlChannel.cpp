#include "ControlChannel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvo::sim {
namespace {

// A command is a short line; more without a line end is no command.
constexpr size_t kLongestCommand = 4096;

}  // namespace

ControlChannel::~ControlChannel() {
    Close();
    if (!madePipe_.empty()) ::unlink(madePipe_.c_str());
}

bool ControlChannel::Open(const std::string& path, std::string* error) {
    if (path == "-") {
        // Left blocking: the flag would be shared with whoever started this
        // (a shell's terminal); it is read only when poll says it may be.
        fd_ = STDIN_FILENO;
        return true;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (::mkfifo(path.c_str(), 0600) != 0) {
            *error = "--control " + path + ": " + std::strerror(errno);
            return false;
        }
        madePipe_ = path;
    } else if (!S_ISFIFO(st.st_mode)) {
        *error = "--control " + path + ": exists and is not a named pipe";
        return false;
    }
    // Opened for writing too, so that a writer closing its end is no end of
    // input: the pipe stays open for the next one.
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        *error = "--control " + path + ": " + std::strerror(errno);
        return false;
    }
    ownsFd_ = true;
    return true;
}

void ControlChannel::Close() {
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
}

void ControlChannel::OnReadable() {
    char buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return Close();
    if (n < 0) return;
    pending_.append(buffer, static_cast<size_t>(n));
    size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::fputs(commands_->Run(line).c_str(), answers_);
        std::fflush(answers_);
    }
    if (pending_.size() > kLongestCommand) pending_.clear();
}

}  // namespace tarvo::sim
