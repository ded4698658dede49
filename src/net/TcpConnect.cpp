/*
 * Opens a non-blocking TCP connection within a total timeout and with a cancel check. ConnectTcp
 * resolves the host and tries each address in turn through ConnectOne, which starts the connect
 * and waits for it in AwaitConnect. All addresses share one deadline, so a slow first address
 * leaves less time for the rest. The descriptor returned stays non-blocking and close-on-exec,
 * with TCP_NODELAY set.
 */
#include "TcpConnect.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "NetEndpoint.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;

// Longest single wait: a cancel is heard within it.
constexpr int kSliceMs = 20;

// Lets the unique_ptr free the getaddrinfo list on every return.
struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

int MillisLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped at 0, so a deadline already past reads as 0 and AwaitConnect gives ETIMEDOUT.
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

// 0 when connected, else the errno why not.
int AwaitConnect(int fd, Clock::time_point deadline, const std::function<bool()>& cancelled) {
    for (;;) {
        if (cancelled && cancelled()) return ECANCELED;
        const int left = MillisLeft(deadline);
        if (left == 0) return ETIMEDOUT;
        pollfd p{fd, POLLOUT, 0};
        // Waits in slices of at most kSliceMs, so the cancel check runs between them.
        const int n = ::poll(&p, 1, std::min(left, kSliceMs));
        if (n < 0 && errno != EINTR) return errno;
        // An interrupted or empty slice goes back to the cancel and deadline checks.
        if (n <= 0) continue;
        int soError = 0;
        socklen_t size = sizeof soError;
        // Writable alone does not mean connected: SO_ERROR holds the connect's result, 0 on
        // success.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) != 0) return errno;
        return soError;
    }
}

// A connected socket on `address`, or -1 with the errno in `*reason`.
int ConnectOne(const addrinfo& address, Clock::time_point deadline,
               const std::function<bool()>& cancelled, int* reason) {
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0) {
        *reason = errno;
        return -1;
    }
    // A non-blocking connect normally gives EINPROGRESS; an immediate success or any other error
    // skips the wait.
    int result = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0 ? 0 : errno;
    if (result == EINPROGRESS) result = AwaitConnect(fd, deadline, cancelled);
    if (result != 0) {
        ::close(fd);
        *reason = result;
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace

int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs,
               const std::function<bool()>& cancelled, std::string* error) {
    const std::string where = HostPortText(host, port) + ": ";
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        *error = where + (resolved == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(resolved));
        return -1;
    }
    const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    // A timeout of 0 or below still gets 1 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 1));
    // This is the reason reported if the address list holds no entry.
    int reason = EHOSTUNREACH;
    for (const addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
        const int fd = ConnectOne(*a, deadline, cancelled, &reason);
        if (fd >= 0) return fd;
        // After a cancel or a timeout every later address would fail the same way, so the walk
        // stops; other errors, such as a refused connect, move on to the next address.
        if (reason == ECANCELED || reason == ETIMEDOUT) break;
    }
    *error = where + std::strerror(reason);
    return -1;
}

}  // namespace tarvo
