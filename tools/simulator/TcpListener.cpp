/*
 * Resolves a numeric address and port to a socket address, then binds and listens on a
 * non-blocking socket there. It records the port actually bound, so that a request for port 0 can
 * report the one the system chose. Accept hands out each waiting client as a non-blocking
 * descriptor with Nagle's delay turned off, so short replies go out at once. The destructor closes
 * the listening descriptor if one was opened.
 */
#include "TcpListener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tarvo::sim {
namespace {

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Reads the port back from the socket, since with port 0 only the system knows it; 0 when
// getsockname fails.
int BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

}  // namespace

TcpListener::~TcpListener() {
    if (fd_ >= 0) ::close(fd_);
}

bool TcpListener::Listen(const std::string& address, int port, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved =
        ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        *error = "--bind " + address + ": " + gai_strerror(resolved);
        return false;
    }
    const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    // Only the first address in the resolved list is tried.
    fd_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // A restarted module takes its port again at once (tests restart it to
    // play a gateway's reboot).
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A failure at socket, bind or listen is reported through errno; a small backlog suffices
    // because only one client is served at a time.
    if (fd_ < 0 || ::bind(fd_, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd_, 4) != 0) {
        *error = address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    port_ = BoundPort(fd_);
    return true;
}

int TcpListener::Accept() const {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return -1;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace tarvo::sim
