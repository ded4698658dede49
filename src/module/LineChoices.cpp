/*
 * Names the parity codes the settings page offers, with "?" for any other code.
 */
#include "LineChoices.h"

namespace tarvo {

const char* ParityText(uint8_t parityCode) {
    switch (parityCode) {
        case kParityNone:
            return "无校验";
        case kParityOdd:
            return "奇校验";
        case kParityEven:
            return "偶校验";
        default:
            return "?";
    }
}

}  // namespace tarvo
