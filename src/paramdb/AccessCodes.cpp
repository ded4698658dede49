// The access codes are deployment data generated from the build configuration.

#include "AccessCodes.h"

#include "ParamDb.h"

namespace tarvo {

int32_t AccessCode(int table, int index) {
    if (table < 0 || table > 1 || index < 0 || index > 3) return -1;
    return kAccessCodes[table][index];
}

// The module answers a status query when this key is in the key register
// instead of an access code.
int32_t StatusQueryKey() {
    return kAccessCodes[1][3];
}

}  // namespace tarvo
