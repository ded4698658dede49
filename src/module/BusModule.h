#pragma once
// A module on a line: where it answers and what it is (ModuleInfo: address,
// identity, firmware, channel count, decimals), with a catalogue index of its
// own (the catalogue its firmware chose, the row states it reported, the
// access code it was unlocked with), so that modules of either catalogue
// share a line. Its work runs with that index in view (ParamIndexScope, or
// shown by the window).

#include "module/ModuleConnection.h"
#include "paramdb/ParamIndex.h"

namespace tarvo {

struct BusModule {
    ModuleInfo info;
    ParamIndex catalogue;
};

// Whether `a` and `b` describe the same module: the same address, identity
// text, firmware and channel count. A module that answers again after its
// port or link came back is taken as it was (pages, access level, files)
// only when it is the same; anything else at that address is another module.
bool SameModule(const ModuleInfo& a, const ModuleInfo& b);

}  // namespace tarvo
