#pragma once
// Watches for a gateway to take connections again, without holding the
// window: a thread of its own connects to it every half second (and closes
// again) until a connection stands or is closed by the gateway at once, or
// the probe is stopped. The full reconnection with the module's
// identification backs off (see ReconnectSchedule); this probe costs the
// gateway one short connection a time and lets a gateway that is back be
// used within a second or two. A gateway that accepts and closes at once
// (ser2net whose device is away) is up: probing it further only has it fail
// again, so the probe ends there.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tarvo {

class GatewayProbe {
  public:
    enum class Finding : uint8_t { None, Accepted, ClosedAtOnce };

    GatewayProbe() = default;
    ~GatewayProbe();
    GatewayProbe(const GatewayProbe&) = delete;
    GatewayProbe& operator=(const GatewayProbe&) = delete;

    // Starts probing `host`:`port` (a probe under way is stopped first).
    void Start(const std::string& host, uint16_t port);
    void Stop();
    // What the probe found since Start: None while the gateway takes no
    // connection.
    Finding Found() const { return found_.load(); }
    // A connection stood since Start.
    bool Accepted() const { return Found() == Finding::Accepted; }

  private:
    void Run(std::string host, uint16_t port);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<Finding> found_{Finding::None};
};

}  // namespace tarvo
