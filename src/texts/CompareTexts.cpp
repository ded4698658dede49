#include "CompareTexts.h"

namespace tarvo {

std::string DifferenceSideText(const ConfigDifference& difference, bool left) {
    if (left ? !difference.inLeft : !difference.inRight) return "（无此参数）";
    return left ? difference.leftText : difference.rightText;
}

}  // namespace tarvo
