#pragma once
// ISerialPort over a TCP connection to a gateway: RTU frames as they are
// ("RTU over TCP", a transparent serial server such as ser2net), or each
// request and reply in a Modbus TCP frame. The master above runs unchanged:
// it writes RTU requests and reads RTU replies byte by byte.
//
// Reception survives a gateway's segmentation: bytes are handed on as they
// come (RTU: the master reassembles by the expected length and checks the
// CRC), or, for Modbus TCP, once a whole MBAP frame is in. A Modbus TCP
// reply whose transaction id is not that of the request under way (a late or
// repeated reply) is never handed on: it is kept for ReadDiscarded, the log.
//
// A connection the gateway ends (EOF, reset) closes the port: Active() turns
// false, and Dropped() tells it apart from a Close().

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "NetEndpoint.h"
#include "serial/SerialPort.h"

namespace tarvo {

// How long connecting may take when the caller gives no bound, ms.
constexpr int kDefaultConnectTimeoutMs = 3000;

// Connects to the gateway `settings.device` names ("tcp://HOST:PORT",
// "modbus-tcp://HOST:PORT") within its open time-out and cancel: the
// socket with `endpoint` filled, or -1 with the reason in `error`.
int ConnectGateway(const SerialSettings& settings, NetEndpoint* endpoint, std::string* error);

class TcpLinkPort : public ISerialPort {
  public:
    TcpLinkPort() = default;
    ~TcpLinkPort() override;
    TcpLinkPort(const TcpLinkPort&) = delete;
    TcpLinkPort& operator=(const TcpLinkPort&) = delete;

    // `settings.device` names the gateway (see NetEndpoint.h); the rate and
    // the character format are those of the gateway's serial line and do
    // not concern the connection. A connection the gateway closes at once
    // fails (see GatewayGreeting.h).
    bool Open(const SerialSettings& settings, std::string* error) override;
    bool Close() override;
    // Stays true while the connection is made anew (Renew).
    bool Active() const override { return fd_.load() >= 0 || renewing_.load(); }
    // The connection was ended by the other side, or failed, after it was made.
    bool Dropped() const { return dropped_.load(); }

    void ClearDeviceBuffers() override;
    void ClearDeviceInput() override;
    // Modbus TCP: each call carries one whole RTU request, as the master
    // sends it. Everything is taken; what the socket does not take at once
    // waits in NotYetSend.
    int SendData(const uint8_t* data, size_t length) override;
    int NotYetSend() override;
    int ReadyForRead() override;
    int Read(uint8_t* buffer, size_t length) override;
    // A network link has no modem lines: the bus counts as idle.
    bool Dsr() override { return true; }
    bool WaitReadable(int timeoutMs) override;
    bool WaitSent(int timeoutMs) override;
    int ReadDiscarded(uint8_t* buffer, size_t length) override;
    bool DelimitsFrames() const override { return framing_ == NetFraming::Mbap; }
    // RTU frames carry no transaction id.
    bool HoldsLateReplies() const override { return framing_ == NetFraming::Rtu; }
    // Closes the connection and connects again to the gateway Open reached
    // (a gateway that serves one client at a time must see the old one end
    // first); a failure is a drop.
    bool Renew() override;
    const std::vector<uint8_t>& WireFrame(bool request) const override {
        return request ? wireRequest_ : wireReply_;
    }

  private:
    // A connection to `endpoint_` within the opening's bound, not closed at
    // once by the gateway; -1 with the reason in `error`.
    int Connect(std::string* error);
    // One recv into the buffers; false when nothing came (or the link ended).
    bool Receive();
    void TakeMbapFrames();
    void Flush();
    void Drop();
    size_t Ready() const { return out_.size() - outHead_; }

    std::atomic<int> fd_{-1};
    std::atomic<bool> dropped_{false};
    std::atomic<bool> renewing_{false};
    NetFraming framing_ = NetFraming::Rtu;
    NetEndpoint endpoint_;  // as Open reached it, for Renew
    int connectTimeoutMs_ = kDefaultConnectTimeoutMs;
    std::function<bool()> connectCancelled_;
    std::vector<uint8_t> pendingTx_;  // taken from the master, not yet in the socket
    std::vector<uint8_t> raw_;        // Modbus TCP: received, no whole frame yet
    std::vector<uint8_t> out_;        // RTU bytes for the master, from outHead_
    size_t outHead_ = 0;
    std::deque<std::vector<uint8_t>> discarded_;  // thrown away, for the log, a frame each
    std::vector<uint8_t> wireRequest_;            // Modbus TCP: the last request's frame
    std::vector<uint8_t> wireReply_;              // ... and its reply's, once handed on
    uint16_t transactionId_ = 0;                  // of the request under way
    bool answered_ = true;                        // its reply was handed on
};

}  // namespace tarvo
