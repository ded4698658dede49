// The access code the user typed and the level it grants.

#include "ParamDb.h"
#include "ParamIndexState.h"

namespace tarvo {

void ParamSetAccessCode(int32_t code) {
    ActiveIndex().accessCode = code;
}

int32_t ParamAccessCode() {
    return ActiveIndex().accessCode;
}

// Code i of either table grants level i + 1.
uint8_t ParamAccessLevel() {
    const int32_t code = ActiveIndex().accessCode;
    for (int i = 0; i < 4; ++i) {
        if (code == AccessCode(0, i) || code == AccessCode(1, i))
            return static_cast<uint8_t>(i + 1);
    }
    return 0;
}

}  // namespace tarvo
