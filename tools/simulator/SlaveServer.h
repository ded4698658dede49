#pragma once
// The serving loop: bytes from the line into frames, frames into answers,
// answers back onto the line, until asked to stop; between requests, the
// line's commands and another master's transactions.

#include <csignal>

#include "FrameResponder.h"
#include "RequestAssembler.h"
#include "ServerExtras.h"
#include "SimulatedLine.h"

namespace tarvo::sim {

class SlaveServer {
  public:
    // `fd`: non-blocking descriptor of the line; not owned, nor are
    // `responder` and the extras.
    SlaveServer(int fd, IFrameResponder* responder, int silenceMs, const LineOptions& line = {},
                const ServerExtras& extras = {})
        : fd_(fd), responder_(responder), assembler_(silenceMs), line_(fd, line), extras_(extras) {}

    // Serves until `*stop` is set (from a signal handler).
    void Run(const volatile std::sig_atomic_t* stop);

  private:
    int WaitMs(int64_t nowMs) const;
    void ReceiveAvailable();
    void AnswerCompleteFrames(const volatile std::sig_atomic_t* stop);
    void EmitForeignWhenDue(const volatile std::sig_atomic_t* stop);
    // Sends `bytes` after `delayMs`, each byte after its wire time when
    // `byteMicros` is not 0.
    void Transmit(const std::vector<uint8_t>& bytes, int delayMs, double byteMicros,
                  const volatile std::sig_atomic_t* stop);
    void Send(const std::vector<uint8_t>& bytes);
    void SendPaced(const std::vector<uint8_t>& bytes, double byteMicros,
                   const volatile std::sig_atomic_t* stop);
    int64_t NowMs() const;

    int fd_;
    IFrameResponder* responder_;
    RequestAssembler assembler_;
    SimulatedLine line_;
    ServerExtras extras_;
};

}  // namespace tarvo::sim
