#pragma once
// IListenPort over a TCP connection to a transparent gateway (RTU frames as
// they are on its serial line: ser2net, a serial device server). The
// connection is only read: nothing is ever sent, not even the end of our
// side of it, which some gateways take as the client leaving. The line's
// format is set at the gateway.

#include <atomic>

#include "serial/ListenPort.h"

namespace tarvo {

class TcpListenPort final : public IListenPort {
  public:
    TcpListenPort() = default;
    ~TcpListenPort() override;
    TcpListenPort(const TcpListenPort&) = delete;
    TcpListenPort& operator=(const TcpListenPort&) = delete;

    // `settings.device` names the gateway ("tcp://HOST:PORT"); a Modbus TCP
    // gateway is refused: it forwards requests and answers, there is no
    // line to hear.
    bool Open(const SerialSettings& settings, std::string* error) override;
    void Close() override;
    bool Active() const override { return fd_.load() >= 0; }
    bool Reconfigure(const SerialSettings& settings, std::string* error) override;
    bool SetsLineFormat() const override { return false; }
    int Read(uint8_t* buffer, size_t length, int timeoutMs) override;

  private:
    std::atomic<int> fd_{-1};
};

}  // namespace tarvo
