/*
 * Relays one loopback client at a time to a fresh upstream connection on a system-chosen port.
 * Client bytes go upstream untouched. Each read from upstream counts as one reply and passes
 * through Deliver, which may apply one fault first. Run, Relay and Deliver share the proxy thread,
 * so a second client waits until the first relay ends. The counters are atomics because the test
 * reads them while they change.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace tarvo::test {
namespace {

constexpr int kPollMs = 20;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

void NoDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Closing with a zero linger time sends a reset instead of an orderly end.
void Reset(int fd) {
    const linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(ms * 1000));
}

}  // namespace

FaultProxy::~FaultProxy() {
    Stop();
}

// Reseeding here makes two proxies with equal faults and seed draw the same. Port 0 lets the
// system pick a port, which getsockname reads back. On failure errno's text is reported and no
// thread starts.
bool FaultProxy::Start(int upstreamPort, const ProxyFaults& faults, std::string* error) {
    upstreamPort_ = upstreamPort;
    faults_ = faults;
    random_.seed(faults.seed);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void FaultProxy::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

// A client whose upstream connect fails is closed at once and not counted in connections.
void FaultProxy::Run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(upstreamPort_);
        if (upstream < 0 ||
            ::connect(upstream, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (upstream >= 0) ::close(upstream);
            ::close(client);
            continue;
        }
        NoDelay(client);
        NoDelay(upstream);
        ++counts_.connections;
        Relay(client, upstream);
    }
}

void FaultProxy::Relay(int client, int upstream) {
    std::vector<uint8_t> buffer(1024);
    while (!stop_) {
        pollfd p[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        if (::poll(p, 2, kPollMs) <= 0) continue;
        // POLLHUP and POLLERR wake the poll for a peer that went away; recv then returns 0 or an
        // error and the relay ends, closing both sockets.
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            SendAll(upstream, buffer.data(), static_cast<size_t>(n));
        }
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(upstream, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            ++counts_.replies;
            // After a reset fault Deliver has already closed the client, so only upstream is reset
            // here.
            if (!Deliver(client, {buffer.begin(), buffer.begin() + n})) {
                Reset(upstream);
                return;
            }
        }
    }
    ::close(client);
    ::close(upstream);
}

// At most one fault per reply, tried in fixed order: reset, every-N-th hold, delay, duplicate,
// one-byte, chunk. Relay has already counted the reply, so holdEvery 3 holds the 3rd, 6th, 9th;
// held replies are not added to staleBytes.
bool FaultProxy::Deliver(int client, const std::vector<uint8_t>& reply) {
    const size_t size = reply.size();
    if (Chance(faults_.resetPercent)) {
        SendAll(client, reply.data(), size / 2);
        ++counts_.resets;
        Reset(client);
        return false;
    }
    if (faults_.holdEvery > 0 && counts_.replies % faults_.holdEvery == 0) {
        ++counts_.held;
        SleepMs(faults_.holdMs);
        SendAll(client, reply.data(), size);
    } else if (Chance(faults_.delayPercent)) {
        ++counts_.delayed;
        counts_.staleBytes += int64_t(size);
        SleepMs(faults_.delayMs);
        SendAll(client, reply.data(), size);
    } else if (Chance(faults_.duplicatePercent)) {
        ++counts_.duplicated;
        counts_.staleBytes += int64_t(size);
        std::vector<uint8_t> twice = reply;
        twice.insert(twice.end(), reply.begin(), reply.end());
        SendAll(client, twice.data(), twice.size());
    } else if (Chance(faults_.oneBytePercent)) {
        ++counts_.oneByte;
        for (size_t i = 0; i < size; ++i) {
            SendAll(client, &reply[i], 1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    } else if (Chance(faults_.chunkPercent)) {
        ++counts_.chunked;
        // Each chunk but the last is size / chunks bytes and the last takes the rest: 9 bytes in 4
        // chunks go as 2, 2, 2 and 3.
        const size_t chunks = std::uniform_int_distribution<size_t>(2, 4)(random_);
        for (size_t i = 0, from = 0; i < chunks; ++i) {
            const size_t to = i + 1 == chunks ? size : std::min(size, from + size / chunks);
            SendAll(client, reply.data() + from, to - from);
            from = to;
            if (i + 1 < chunks) SleepMs(std::uniform_int_distribution<int>(1, 20)(random_));
        }
    } else {
        SendAll(client, reply.data(), size);
    }
    return true;
}

// A zero percent draws nothing, so which options are non-zero shifts the sequence later draws see.
bool FaultProxy::Chance(double percent) {
    return percent > 0 && std::uniform_real_distribution<double>(0, 100)(random_) < percent;
}

void FaultProxy::SendAll(int fd, const uint8_t* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. Only EINTR
        // is retried; any other failure gives up.
        const ssize_t n = ::send(fd, bytes + done, length - done, MSG_NOSIGNAL);
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) done += static_cast<size_t>(n);
    }
}

}  // namespace tarvo::test
