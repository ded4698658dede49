#pragma once
// A module's catalogue index as a value: which catalogue its firmware chose,
// the address runs over it, the status each row reported and the access code
// it was unlocked with. Each module on a line holds one; the catalogue
// functions of ParamDb.h answer for the one in view (ParamIndexView).

#include <cstdint>
#include <vector>

#include "ParamTypes.h"

namespace tarvo {

// A stretch of consecutive addresses held by consecutive rows of one group.
struct AddressRun {
    int32_t start = 0;
    uint8_t group = 0;
    uint8_t row = 0;  // the row whose address is start
    uint8_t length = 0;
};

struct ParamIndex {
    const ParamGroup* groups = nullptr;
    uint8_t groupCount = 0;
    std::vector<uint8_t> status;          // one byte per row, as the module reported it
    std::vector<uint32_t> firstPosition;  // per group: status position of its row 0
    std::vector<AddressRun> runs;         // slot 0 empty, the runs, then the final entry
    uint8_t runCache = 0;                 // slot of the last successful search
    int32_t lastError = 0;
    int32_t accessCode = 0;
};

// Which index the catalogue functions answer for. A thread's own view (a
// ParamIndexScope on its stack) comes first: work that goes through the
// modules of a line one after the other looks at each in turn without
// touching what the window shows. Otherwise the process's view
// (ParamShowIndex); otherwise an index of the process's own, which a
// program with one module at a time never needs to name.
class ParamIndexScope {
  public:
    explicit ParamIndexScope(ParamIndex& index);
    ~ParamIndexScope();
    ParamIndexScope(const ParamIndexScope&) = delete;
    ParamIndexScope& operator=(const ParamIndexScope&) = delete;

  private:
    ParamIndex* previous_;
};

// The process's view: `index` (not owned; it must outlive the view), or
// null for the process's own index.
void ParamShowIndex(ParamIndex* index);
// The process's view; null when none is set.
ParamIndex* ParamShownIndex();
// The index the catalogue functions answer for on this thread now.
ParamIndex& ParamIndexInView();

}  // namespace tarvo
