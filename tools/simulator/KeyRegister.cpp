#include "KeyRegister.h"

#include <cmath>

#include "paramdb/ParamDb.h"

namespace tarvo::sim {

uint8_t LevelOfCode(int64_t code) {
    for (int index = 0; index < 4; ++index)
        for (int table = 0; table < 2; ++table)
            if (code == AccessCode(table, index)) return static_cast<uint8_t>(index + 1);
    return 0;
}

void KeyRegister::Write(float key) {
    // Anything beyond a whole number the tables could hold is no code at all.
    const bool plausible = std::isfinite(key) && std::fabs(key) < 1e9f;
    const int64_t code = plausible ? static_cast<int64_t>(std::trunc(key)) : -1;
    level_ = LevelOfCode(code);
    statusQuery_ = code == StatusQueryKey();
}

bool KeyRegister::TakeStatusQuery() {
    const bool armed = statusQuery_;
    statusQuery_ = false;
    return armed;
}

}  // namespace tarvo::sim
