#pragma once
// The simulated module served over TCP, as a serial device server or a
// Modbus TCP gateway would: one client at a time, like the one master a
// serial line has. A second client that connects meanwhile is refused: its
// connection is closed at once, so it learns it is not served instead of
// waiting unanswered. Requests are RTU frames as on the pty, or Modbus TCP
// frames whose unit id is taken as the slave address; the same responder
// (module or line, faults, request record) answers either. A Modbus TCP
// gateway passes on only a reply whose CRC checks; another master's
// transactions reach the client only through a transparent gateway.

#include <csignal>
#include <cstdint>
#include <vector>

#include "FrameResponder.h"
#include "RequestAssembler.h"
#include "ServerExtras.h"
#include "TcpListener.h"

namespace tarvo::sim {

class TcpSlaveServer {
  public:
    // Not owned. `gatewayLine`: the settings of the gateway's serial side,
    // which the modules behind it hear.
    TcpSlaveServer(const TcpListener* listener, IFrameResponder* responder, int silenceMs,
                   bool modbusTcp, const SerialSettings& gatewayLine = {},
                   const ServerExtras& extras = {})
        : listener_(listener),
          responder_(responder),
          assembler_(silenceMs),
          mbap_(modbusTcp),
          gatewayLine_(gatewayLine),
          extras_(extras) {}
    ~TcpSlaveServer();

    // Serves until `*stop` is set (from a signal handler).
    void Run(const volatile std::sig_atomic_t* stop);

  private:
    void TakeClient();
    void Receive();
    void EndClient();
    void AnswerRtu(const volatile std::sig_atomic_t* stop);
    void AnswerMbap(const volatile std::sig_atomic_t* stop);
    void EmitForeignWhenDue(const volatile std::sig_atomic_t* stop);
    int WaitMs(int64_t nowMs) const;
    // The module's answer to `frame` (an RTU request), after its delay.
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame,
                                const volatile std::sig_atomic_t* stop);
    // `answer`'s bytes after its delay; empty when stopped meanwhile.
    std::vector<uint8_t> AfterDelay(const SlaveAnswer& answer,
                                    const volatile std::sig_atomic_t* stop);
    void Send(const std::vector<uint8_t>& bytes);
    int64_t NowMs() const;

    const TcpListener* listener_;
    IFrameResponder* responder_;
    RequestAssembler assembler_;
    bool mbap_;
    SerialSettings gatewayLine_;
    ServerExtras extras_;
    int client_ = -1;
    std::vector<uint8_t> raw_;  // Modbus TCP: received, no whole frame yet
};

}  // namespace tarvo::sim
