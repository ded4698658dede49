#pragma once
// How far a module procedure has got, as data: which step it is on and the
// values that step names. The fronts turn it into their own words.

#include <cstdint>
#include <string>
#include <utility>

#include "module/ModuleScan.h"

namespace tarvo {

enum class ProgressStep {
    Identifying,      // connecting: the identity read
    ReadingDecimals,  // connecting: the channels' display decimals
    FillingPage,      // a page fill begins: `name` is the page
    FillingPageRow,   // a page fill reads row `step` of `steps` of page `name`
    ReadingStatus,    // reading a configuration: the status words (1 of 3)
    ReadingValues,    // the values (2 of 3)
    ReadDone,         // all read (3 of 3)
    ReadingParam,     // reading named parameters: value `step` of `steps`
    Writing,          // a restore writes parameter `name` (`step` of `steps` done)
    WriteDone,        // every planned write sent
    Probing,          // a scan tries `line` at slave `address` (probe `step` of `steps`)
};

struct OperationProgress {
    explicit OperationProgress(ProgressStep what, int step = 0, int steps = 0,
                               std::string name = {})
        : what(what), step(step), steps(steps), name(std::move(name)) {}

    ProgressStep what;
    int step = 0;  // 0 of 0 when the procedure cannot tell
    int steps = 0;
    // The page or parameter. A page as the catalogue holds it (its Chinese
    // source), shown by the front in the language in force.
    std::string name;
    uint8_t address = 0;  // Probing
    LineFormat line;      // Probing
};

}  // namespace tarvo
