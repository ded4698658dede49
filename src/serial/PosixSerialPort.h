#pragma once
// ISerialPort over a Linux tty (a serial UART, a USB converter or a pty).

#include <array>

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
    int Buffered() const { return static_cast<int>(rxTail_ - rxHead_); }

    int fd_ = -1;
    // Bytes taken from the driver in one read() and handed out one at a time:
    // the master reads a byte per step, and a system call per byte would cost
    // more than the exchange itself on a fast line.
    std::array<uint8_t, 512> rxBuffer_{};
    size_t rxHead_ = 0;
    size_t rxTail_ = 0;
    // Time one character takes on the line, microseconds (start, data,
    // parity, stop bits); paces the drain wait.
    int charMicros_ = 0;
};

}  // namespace tarvo
