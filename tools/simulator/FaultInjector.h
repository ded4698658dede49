#pragma once
// Misbehaviour on demand, so the tool's handling of a bad line or a sick
// module can be tried: silence, late replies, broken CRCs, noise before a
// reply, exception replies for one register.

#include <cstdint>
#include <random>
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

    // A noisy line and a sick module, by chance per reply (percent, 0 off).
    double badCrcPercent = 0;     // one CRC byte spoilt
    double strayPercent = 0;      // one to three random bytes before the reply
    double cutShortPercent = 0;   // only a random leading part of the reply sent
    double exceptionPercent = 0;  // exception 1 to 4 instead of the answer
    double silencePercent = 0;    // the module falls silent ...
    int silenceLengthMs = 3000;   // ... for this long
    uint32_t seed = 1;            // the same seed gives the same faults
};

class FaultInjector {
  public:
    explicit FaultInjector(const FaultOptions& options = {})
        : options_(options), random_(options.seed) {}

    void SetOptions(const FaultOptions& options) {
        options_ = options;
        random_.seed(options.seed);
    }
    const FaultOptions& Options() const { return options_; }

    // The exception code that must answer `request` in place of the module,
    // 0 when none. A request is refused before it takes effect. Counts the
    // requests touching the register, for the skip and times options.
    uint8_t ForcedException(const SlaveRequest& request);
    // An exception code drawn by chance (exceptionPercent), 0 when none.
    uint8_t RandomException();

    // Alters a reply as the options demand; an emptied reply is not sent.
    // Counts the replies that were due, for the every-N and after-N options.
    // `seconds`: the module's clock, which times the random silences.
    void Shape(std::vector<uint8_t>* reply, double seconds = 0);

    int DelayMs() const { return options_.delayMs; }

  private:
    bool Chance(double percent);
    int Uniform(int low, int high);

    FaultOptions options_;
    long repliesDue_ = 0;
    std::mt19937 random_;
    double silentUntil_ = -1;
    long exceptionHits_ = 0;  // requests that touched the exception register
};

// The byte sent as noise: never a plausible slave address.
constexpr uint8_t kStrayByte = 0xFF;

}  // namespace tarvo::sim
