#pragma once
// Misbehaviour on demand, so the tool's handling of a bad line or a sick
// module can be tried: silence, late replies, broken CRCs, noise before a
// reply, exception replies for one register.

#include <cstdint>
#include <vector>

#include "SlaveFrame.h"

namespace tarvo::sim {

struct FaultOptions {
    bool noAnswer = false;       // never reply
    int delayMs = 0;             // wait this long before each reply
    int badCrcEvery = 0;         // every N-th reply gets a wrong CRC; 0 off
    bool strayByte = false;      // send one byte of noise in front of each reply
    int exceptionRegister = -1;  // a request touching this register ...
    uint8_t exceptionCode = 0;   // ... gets this exception code instead
    int silentAfter = -1;        // after this many replies, reply no more; -1 off
    // Requests touching that register answered normally before the exception
    // starts, and how many get it then (-1: all), so one step in the middle
    // of a longer procedure can be made to fail.
    int exceptionSkip = 0;
    int exceptionTimes = -1;
};

class FaultInjector {
  public:
    explicit FaultInjector(const FaultOptions& options = {}) : options_(options) {}

    void SetOptions(const FaultOptions& options) { options_ = options; }
    const FaultOptions& Options() const { return options_; }

    // The exception code that must answer `request` in place of the module,
    // 0 when none. A request is refused before it takes effect. Counts the
    // requests touching the register, for the skip and times options.
    uint8_t ForcedException(const SlaveRequest& request);

    // Alters a reply as the options demand; an emptied reply is not sent.
    // Counts the replies that were due, for the every-N and after-N options.
    void Shape(std::vector<uint8_t>* reply);

    int DelayMs() const { return options_.delayMs; }

  private:
    FaultOptions options_;
    long repliesDue_ = 0;
    long exceptionHits_ = 0;  // requests that touched the exception register
};

// The byte sent as noise: never a plausible slave address.
constexpr uint8_t kStrayByte = 0xFF;

}  // namespace tarvo::sim
