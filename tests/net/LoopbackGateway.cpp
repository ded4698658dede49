#include "LoopbackGateway.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvo::test {
namespace {

// The zeroed sin_port asks the kernel for a free port, and getsockname reads back which one it
// chose. The backlog of 1 is enough for the single client.
int ListenOnLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(fd, 1);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackGateway::LoopbackGateway(std::function<void(LoopbackGateway&)> script) {
    listenFd_ = ListenOnLoopback(&port_);
    thread_ = std::thread([this, script] {
        pollfd p{listenFd_, POLLIN, 0};
        // With no client within 10 s the script never runs and fd_ stays -1, so Close does
        // nothing.
        if (::poll(&p, 1, 10000) <= 0) return;
        fd_ = ::accept(listenFd_, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        script(*this);
    });
}

LoopbackGateway::~LoopbackGateway() {
    // Joining first lets the script finish with fd_ before it is closed here.
    if (thread_.joinable()) thread_.join();
    Close();
    ::close(listenFd_);
}

std::vector<uint8_t> LoopbackGateway::Receive(size_t count) {
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        uint8_t buffer[512];
        // Asking for no more than the bytes still wanted leaves later data in the socket: for a
        // count of 1000, the first read takes up to 512 and the second up to 488.
        const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
        // A return of 0 means the client closed; a short vector is returned then.
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void LoopbackGateway::Send(const std::vector<uint8_t>& bytes) {
    ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void LoopbackGateway::Close(bool reset) {
    if (fd_ < 0) return;
    if (reset) {
        // Linger on with a zero time makes close send a reset instead of an orderly end.
        const linger hard{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    ::close(fd_);
    fd_ = -1;
}

int UnusedLoopbackPort() {
    int port = 0;
    ::close(ListenOnLoopback(&port));
    return port;
}

}  // namespace tarvo::test
