#pragma once
// One module on a line of several: the module with its own faults, its
// number on the line (which tells it apart from a module that shares its
// address or replaced it) and whether it is connected at all.

#include <optional>
#include <string>

#include "FaultInjector.h"
#include "FrameResponder.h"
#include "SimulatedModule.h"

namespace tarvo::sim {

struct LineModuleSpec {
    ModuleConfig module;  // onLine, its address and communication rows set
    FaultOptions faults;
    bool silent = false;  // starts unheard and unhearing, as if unplugged
};

class LineModule {
  public:
    // `number`: its place on the line, from 1, never given twice in a run.
    LineModule(int number, const LineModuleSpec& spec);

    int Number() const { return number_; }
    uint8_t Address() const { return module_.Address(); }
    const SimulatedModule& Module() const { return module_; }

    // A silent module takes no request and sends nothing, as if its wires
    // were loose; it keeps what it holds for when it comes back.
    bool Silent() const { return silent_; }
    void SetSilent(bool silent) { silent_ = silent; }

    // Whether it takes `request`, sent at `sent`: connected, on those line
    // settings, and the request is for its address or a broadcast.
    bool Takes(const SlaveRequest& request, const SerialSettings& sent) const;
    // Carries out a request it takes; its reply (empty for a broadcast or a
    // withheld one) with its faults applied.
    SlaveAnswer Answer(const SlaveRequest& request, double seconds);

    // "module 3 address 5 19200,8E1 answering KVT742-136 A5 #3".
    std::string Describe() const;

  private:
    int number_;
    SimulatedModule module_;
    FaultInjector faults_;
    bool silent_;
};

}  // namespace tarvo::sim
