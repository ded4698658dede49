/*
 * Picks the compare table's text for one side of a difference; a missing left value reads as
 * unreadable only when the left side was flagged so.
 */
#include "CompareTexts.h"

#include "Sentence.h"

namespace tarvo {

std::string DifferenceSideText(const ConfigDifference& difference, bool left) {
    if (left && !difference.inLeft && difference.leftUnreadable)
        return Sentence("CompareTexts", "（当前权限下不可读）");
    if (left ? !difference.inLeft : !difference.inRight)
        return Sentence("CompareTexts", "（无此参数）");
    return left ? difference.leftText : difference.rightText;
}

std::string NoDifferencesText() {
    return Sentence("CompareTexts", "无差异");
}

}  // namespace tarvo
