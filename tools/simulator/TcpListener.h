#pragma once
// The listening socket of the simulated module's TCP server: bound to one
// address (127.0.0.1 unless told otherwise), the port given or, for 0, one
// the system picks, which Port() then tells.

#include <string>

namespace tarvo::sim {

class TcpListener {
  public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // `address`: a numeric IPv4 or IPv6 address. False with the reason in
    // `error`.
    bool Listen(const std::string& address, int port, std::string* error);
    // Non-blocking descriptor.
    int Fd() const { return fd_; }
    int Port() const { return port_; }
    // A client waiting to be taken, non-blocking, or -1.
    int Accept() const;

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace tarvo::sim
