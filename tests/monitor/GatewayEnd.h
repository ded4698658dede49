#pragma once
// A listening socket on 127.0.0.1 standing for a transparent gateway: the
// monitor connects to it, the test feeds the line's bytes into the
// connection and counts what comes back.

#include <cstdint>

namespace tarvo::test {

class GatewayEnd {
  public:
    GatewayEnd();
    ~GatewayEnd();
    GatewayEnd(const GatewayEnd&) = delete;
    GatewayEnd& operator=(const GatewayEnd&) = delete;

    uint16_t Port() const { return port_; }
    // Waits for the monitor's connection: its socket (owned), -1 on failure.
    int Accept();

  private:
    int listen_ = -1;
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace tarvo::test
