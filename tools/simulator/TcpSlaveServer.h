#pragma once
// The simulated module served over TCP, as a serial device server or a
// Modbus TCP gateway would: one client at a time, like the one master a
// serial line has. A second client that connects meanwhile is refused: its
// connection is closed at once, so it learns it is not served instead of
// waiting unanswered. Requests are RTU frames as on the pty, or Modbus TCP
// frames whose unit id is taken as the slave address; the same responder
// (module, faults, request record) answers either.

#include <csignal>
#include <cstdint>
#include <vector>

#include "RequestAssembler.h"
#include "SlaveResponder.h"
#include "TcpListener.h"

namespace tarvo::sim {

class TcpSlaveServer {
  public:
    TcpSlaveServer(const TcpListener* listener, SlaveResponder* responder, int silenceMs,
                   bool modbusTcp)
        : listener_(listener), responder_(responder), assembler_(silenceMs), mbap_(modbusTcp) {}
    ~TcpSlaveServer();

    // Serves until `*stop` is set (from a signal handler).
    void Run(const volatile std::sig_atomic_t* stop);

  private:
    void TakeClient();
    void Receive();
    void EndClient();
    void AnswerRtu(const volatile std::sig_atomic_t* stop);
    void AnswerMbap(const volatile std::sig_atomic_t* stop);
    // The module's answer to `frame` (an RTU request), after its delay.
    std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame,
                                const volatile std::sig_atomic_t* stop);
    void Send(const std::vector<uint8_t>& bytes);
    int64_t NowMs() const;

    const TcpListener* listener_;
    SlaveResponder* responder_;
    RequestAssembler assembler_;
    bool mbap_;
    int client_ = -1;
    std::vector<uint8_t> raw_;  // Modbus TCP: received, no whole frame yet
};

}  // namespace tarvo::sim
