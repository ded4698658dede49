/*
 * Gives a failed configuration read its message; nothing readable at this access level gets a
 * password hint.
 */
#include "ConfigReadText.h"

#include "texts/FailureTexts.h"

namespace tarvo {

QString ConfigReadFailureText(const ReadFailure& failure) {
    if (failure.kind == ReadFailureKind::NothingToRead)
        return QStringLiteral("当前权限下没有可读取的参数，请先输入密码");
    return QString::fromStdString(ReadFailureText(failure));
}

}  // namespace tarvo
