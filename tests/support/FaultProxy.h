#pragma once
// A TCP proxy between the master and a gateway (the simulated module over
// TCP) that does to the gateway's replies what real gateways and networks
// do: splits a reply into 1-byte segments, into chunks 1-20 ms apart, holds
// it back past the master's time-out (by chance, or every N-th reply for
// longer), sends it twice, or resets the
// connection half way through it. Faults are drawn per reply from a seeded
// generator; what was done is counted, for the test to hold the master's
// log and results against. Listens on 127.0.0.1 only; one client at a time.
//
// A reply is what one read from the gateway brings: the simulated module
// writes each reply whole, and on loopback it arrives so.

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

struct ProxyFaults {
    double oneBytePercent = 0;    // each byte its own segment
    double chunkPercent = 0;      // 2-4 chunks, 1-20 ms apart
    double delayPercent = 0;      // held back `delayMs`
    double duplicatePercent = 0;  // sent twice in one write
    double resetPercent = 0;      // half sent, then both connections reset
    int delayMs = 0;
    int holdEvery = 0;  // every N-th reply held back `holdMs` (0: none)
    int holdMs = 0;
    uint32_t seed = 1;
};

struct ProxyCounts {
    std::atomic<int> replies{0};
    std::atomic<int> oneByte{0};
    std::atomic<int> chunked{0};
    std::atomic<int> delayed{0};
    // Held `holdMs`: thrown away, or left behind on a connection made anew.
    std::atomic<int> held{0};
    std::atomic<int> duplicated{0};
    std::atomic<int> resets{0};
    std::atomic<int> connections{0};
    // Bytes of replies that came late or twice: every one must be thrown away.
    std::atomic<int64_t> staleBytes{0};
};

class FaultProxy {
  public:
    FaultProxy() = default;
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Listens on 127.0.0.1 (a port the system picks) and relays every
    // client to 127.0.0.1:`upstreamPort`.
    bool Start(int upstreamPort, const ProxyFaults& faults, std::string* error);
    void Stop();
    int Port() const { return port_; }
    const ProxyCounts& Counts() const { return counts_; }

  private:
    void Run();
    void Relay(int client, int upstream);
    // False when the fault reset the connection.
    bool Deliver(int client, const std::vector<uint8_t>& reply);
    bool Chance(double percent);
    void SendAll(int fd, const uint8_t* bytes, size_t length);

    int listenFd_ = -1;
    int port_ = 0;
    int upstreamPort_ = 0;
    ProxyFaults faults_;
    ProxyCounts counts_;
    std::mt19937 random_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tarvo::test
