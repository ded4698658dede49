#pragma once
// A gateway for one test: listens on 127.0.0.1, takes one connection and
// runs a script on it on a thread of its own (read the request, answer, hold
// back, close), so the port and the master can be tried against exactly
// what a gateway does.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

class LoopbackGateway {
  public:
    // The script gets the connection; it runs once a client connected.
    explicit LoopbackGateway(std::function<void(LoopbackGateway&)> script);
    ~LoopbackGateway();

    int Port() const { return port_; }
    // Within the script: the next `count` bytes from the client (fewer at
    // its end, after a 5 s hang detector).
    std::vector<uint8_t> Receive(size_t count);
    void Send(const std::vector<uint8_t>& bytes);
    // Ends the connection: orderly, or with a reset.
    void Close(bool reset = false);

  private:
    int listenFd_ = -1;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 that nobody listens on (bound, then let go).
int UnusedLoopbackPort();

}  // namespace tarvo::test
