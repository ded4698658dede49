#pragma once
// ISerialPort over a Linux tty (a serial UART, a USB converter or a pty).

#include "SerialPort.h"

namespace tarvo {

class PosixSerialPort : public ISerialPort {
  public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    bool Open(const SerialSettings& settings, std::string* error) override;
    bool Close() override;
    bool Active() const override { return fd_ >= 0; }

    void ClearDeviceBuffers() override;
    void ClearDeviceInput() override;
    int SendData(const uint8_t* data, size_t length) override;
    int NotYetSend() override;
    int ReadyForRead() override;
    int Read(uint8_t* buffer, size_t length) override;
    bool Dsr() override;

    bool WaitReadable(int timeoutMs) override;
    bool WaitSent(int timeoutMs) override;

  private:
    int fd_ = -1;
    // Time one character takes on the line, microseconds (start, data,
    // parity, stop bits); paces the drain wait.
    int charMicros_ = 0;
};

}  // namespace tarvo
