/*
 * Polls a gateway from a thread of its own. Start stops any earlier probe, resets found_ and
 * stop_, then spawns Run. Stop sets stop_ under the mutex, wakes the wait and joins. Run connects
 * every kProbeInterval until a connection is made or stop_ is set.
 */
#include "GatewayProbe.h"

#include <unistd.h>

#include <chrono>

#include "GatewayGreeting.h"
#include "TcpConnect.h"

namespace tarvo {
namespace {

constexpr auto kProbeInterval = std::chrono::milliseconds(500);
// A gateway that answers at all answers a connect on its network within this.
constexpr int kProbeTimeoutMs = 400;

}  // namespace

GatewayProbe::~GatewayProbe() {
    Stop();
}

void GatewayProbe::Start(const std::string& host, uint16_t port) {
    Stop();
    found_ = Finding::None;
    stop_ = false;
    thread_ = std::thread([this, host, port] { Run(host, port); });
}

void GatewayProbe::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void GatewayProbe::Run(std::string host, uint16_t port) {
    const auto stopping = [this] {
        std::lock_guard lock(mutex_);
        return stop_;
    };
    while (!stopping()) {
        std::string error;
        const int fd = ConnectTcp(host, port, kProbeTimeoutMs, stopping, &error);
        if (fd >= 0) {
            const bool closed = AwaitGatewayGreeting(fd, kGreetingMs).closed;
            ::close(fd);
            // found_ is atomic, so Found can be read from another thread while Run sets it.
            found_ = closed ? Finding::ClosedAtOnce : Finding::Accepted;
            return;
        }
        std::unique_lock lock(mutex_);
        // The predicate lets Stop end the wait at once, not after the full interval.
        wake_.wait_for(lock, kProbeInterval, [this] { return stop_; });
    }
}

}  // namespace tarvo
