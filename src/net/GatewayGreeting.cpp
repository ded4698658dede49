#include "GatewayGreeting.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

namespace tarvo {
namespace {

constexpr char kClosedAtOnce[] = "closed by the gateway at once";
// A gateway's farewell is a line; more than this is no farewell.
constexpr size_t kMaxSaid = 200;

// Letters, digits, punctuation and spaces of `bytes`, each run of anything
// else (line ends, binary) as one space, trimmed.
std::string PrintableText(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        const bool printable = c >= 0x20 && c < 0x7F;
        if (printable)
            text += static_cast<char>(c);
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.substr(0, kMaxSaid);
}

}  // namespace

GatewayGreeting AwaitGatewayGreeting(int fd, int ms) {
    GatewayGreeting greeting;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return greeting;
        // Only the end of the connection wakes this: data alone does not.
        pollfd p{fd, POLLRDHUP, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return greeting;
        if (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) break;
    }
    greeting.closed = true;
    std::string bytes;
    char buffer[256];
    for (ssize_t got; bytes.size() < 4 * kMaxSaid &&
                      (got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        bytes.append(buffer, static_cast<size_t>(got));
    greeting.said = PrintableText(bytes);
    return greeting;
}

std::string ClosedAtOnceReason(const GatewayGreeting& greeting) {
    return greeting.said.empty() ? kClosedAtOnce : kClosedAtOnce + (": " + greeting.said);
}

bool IsClosedAtOnce(const std::string& reason, std::string* said) {
    const size_t at = reason.find(kClosedAtOnce);
    if (at == std::string::npos) return false;
    if (said) {
        const size_t rest = at + sizeof kClosedAtOnce - 1;
        *said = reason.size() > rest + 2 ? reason.substr(rest + 2) : std::string();
    }
    return true;
}

}  // namespace tarvo
