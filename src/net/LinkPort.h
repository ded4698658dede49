#pragma once
// The port a module's line is opened on, whatever its kind: a tty for a
// device path, a TCP connection for a gateway's device string
// ("tcp://HOST:PORT", "modbus-tcp://HOST:PORT", see NetEndpoint.h). Each
// Open chooses; everything else goes to the port chosen last.

#include <atomic>

#include "TcpLinkPort.h"
#include "serial/PosixSerialPort.h"

namespace tarvo {

class LinkPort : public ISerialPort {
  public:
    bool Open(const SerialSettings& settings, std::string* error) override;
    bool Close() override { return Current()->Close(); }
    bool Active() const override { return Current()->Active(); }
    // A network link whose connection the gateway ended (see TcpLinkPort).
    bool Dropped() const { return Current() == &network_ && network_.Dropped(); }

    void ClearDeviceBuffers() override { Current()->ClearDeviceBuffers(); }
    void ClearDeviceInput() override { Current()->ClearDeviceInput(); }
    int SendData(const uint8_t* data, size_t length) override {
        return Current()->SendData(data, length);
    }
    int NotYetSend() override { return Current()->NotYetSend(); }
    int ReadyForRead() override { return Current()->ReadyForRead(); }
    int Read(uint8_t* buffer, size_t length) override { return Current()->Read(buffer, length); }
    bool Dsr() override { return Current()->Dsr(); }
    bool WaitReadable(int timeoutMs) override { return Current()->WaitReadable(timeoutMs); }
    bool WaitSent(int timeoutMs) override { return Current()->WaitSent(timeoutMs); }
    int ReadDiscarded(uint8_t* buffer, size_t length) override {
        return Current()->ReadDiscarded(buffer, length);
    }
    bool DelimitsFrames() const override { return Current()->DelimitsFrames(); }
    bool HoldsLateReplies() const override { return Current()->HoldsLateReplies(); }
    bool Renew() override { return Current()->Renew(); }
    const std::vector<uint8_t>& WireFrame(bool request) const override {
        return Current()->WireFrame(request);
    }

  private:
    ISerialPort* Current() const { return current_.load(); }

    PosixSerialPort serial_;
    TcpLinkPort network_;
    // Read by the window's thread (is the link up?) while a worker opens.
    std::atomic<ISerialPort*> current_{&serial_};
};

}  // namespace tarvo
