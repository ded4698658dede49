#pragma once
// Watches for a gateway to take connections again, without holding the
// window: a thread of its own connects to it every half second (and closes
// at once) until a connection is accepted or it is stopped. The full
// reconnection with the module's identification backs off (see
// ReconnectSchedule); this probe costs the gateway one short connection a
// time and lets a gateway that is back be used within a second or two.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tarvo {

class GatewayProbe {
  public:
    GatewayProbe() = default;
    ~GatewayProbe();
    GatewayProbe(const GatewayProbe&) = delete;
    GatewayProbe& operator=(const GatewayProbe&) = delete;

    // Starts probing `host`:`port` (a probe under way is stopped first).
    void Start(const std::string& host, uint16_t port);
    void Stop();
    // A connection was accepted since Start.
    bool Accepted() const { return accepted_.load(); }

  private:
    void Run(std::string host, uint16_t port);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> accepted_{false};
};

}  // namespace tarvo
