#pragma once
// IListenPort over a Linux tty opened for reading only (O_RDONLY): a write
// would fail in the kernel even if one were tried. Opening a tty raises its
// modem lines as any open does; nothing else reaches the line.

#include "ListenPort.h"

namespace tarvo {

class PosixListenPort final : public IListenPort {
  public:
    PosixListenPort() = default;
    ~PosixListenPort() override;
    PosixListenPort(const PosixListenPort&) = delete;
    PosixListenPort& operator=(const PosixListenPort&) = delete;

    bool Open(const SerialSettings& settings, std::string* error) override;
    void Close() override;
    bool Active() const override { return fd_ >= 0; }
    bool Reconfigure(const SerialSettings& settings, std::string* error) override;
    int Read(uint8_t* buffer, size_t length, int timeoutMs) override;

  private:
    int fd_ = -1;
};

}  // namespace tarvo
