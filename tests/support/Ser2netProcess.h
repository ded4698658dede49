#pragma once
// Debian's ser2net as a child process for end-to-end tests, with a
// configuration of the test's own: one loopback TCP port bridged to one
// serial device (RTU frames as they are), no mDNS advertisement. It serves
// one client at a time: a second is told "Port already in use" and closed;
// when the device cannot be opened a client is told "Device open failure"
// and closed.
#include <sys/types.h>

#include <string>

namespace tarvo::test {

class Ser2netProcess {
  public:
    Ser2netProcess() = default;
    ~Ser2netProcess();
    Ser2netProcess(const Ser2netProcess&) = delete;
    Ser2netProcess& operator=(const Ser2netProcess&) = delete;

    // The installed program; empty when ser2net is not installed.
    static std::string Program();
    // Starts ser2net on 127.0.0.1:`port` for `device` (19200 8E1), its
    // configuration in `folder`, and waits (at most 10 s) until it accepts
    // connections.
    bool Start(const std::string& device, int port, const std::string& folder);
    // SIGTERM, and the end waited for (then SIGKILL).
    void Stop();

  private:
    pid_t pid_ = -1;
};

// Whether something accepts connections on 127.0.0.1:`port` within `ms`.
bool LoopbackAccepts(int port, int ms);

}  // namespace tarvo::test
