#pragma once
// The serving loop: bytes from the line into frames, frames into answers,
// answers back onto the line, until asked to stop.

#include <csignal>

#include "RequestAssembler.h"
#include "SimulatedLine.h"
#include "SlaveResponder.h"

namespace tarvo::sim {

class SlaveServer {
  public:
    // `fd`: non-blocking descriptor of the line; not owned.
    SlaveServer(int fd, SlaveResponder* responder, int silenceMs, const LineOptions& line = {})
        : fd_(fd), responder_(responder), assembler_(silenceMs), line_(fd, line) {}

    // Serves until `*stop` is set (from a signal handler).
    void Run(const volatile std::sig_atomic_t* stop);

  private:
    void ReceiveAvailable();
    void AnswerCompleteFrames(const volatile std::sig_atomic_t* stop);
    void Send(const std::vector<uint8_t>& bytes);
    void SendPaced(const std::vector<uint8_t>& bytes, double byteMicros,
                   const volatile std::sig_atomic_t* stop);
    int64_t NowMs() const;

    int fd_;
    SlaveResponder* responder_;
    RequestAssembler assembler_;
    SimulatedLine line_;
};

}  // namespace tarvo::sim
