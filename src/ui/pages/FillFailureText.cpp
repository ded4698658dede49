/*
 * Turns a page fill that did not complete into text for the window. FillFailureReason picks one
 * reason: a cancel first, then a lost link, then a timeout, then the master's failed result code.
 * FillFailureMessage and FillNotReadMark wrap that reason with the page's name or a hint to read
 * again.
 */
#include "FillFailureText.h"

#include <QCoreApplication>

#include "modbus/Modbus.h"
#include "module/PageFill.h"
#include "paramdb/ParamDb.h"
#include "texts/LinkTexts.h"

namespace tarvo {

QString PageName(uint8_t group) {
    // The buffer is one char longer than kTextSize and zeroed, so the name stays terminated as
    // long as ParamGroupName writes no more than kTextSize chars.
    char name[kTextSize + 1] = {};
    ParamGroupName(group, name, kTextSize);
    return QString::fromUtf8(name);
}

QString FillFailureReason(const FillEnd& end) {
    if (end.result == kFillCancelled)
        return QCoreApplication::translate("FillFailureText", "已取消");
    // A lost link outranks the result codes, so a timeout seen after the port closed is reported
    // as the loss. A network line gets a text naming the link; a serial line, or no known line,
    // gets the generic text.
    if (end.linkLost)
        return end.line && IsNetworkLink(*end.line)
                   ? QString::fromStdString(LinkLostText(*end.line))
                   : QCoreApplication::translate("FillFailureText", "端口已断开");
    const std::string link = end.line ? LinkName(*end.line) : std::string();
    if (end.result == kFillTimedOut)
        return QString::fromStdString(LineResultText(kResultTimeout, link));
    if (end.lineResult != kResultOk)
        return QString::fromStdString(LineResultText(end.lineResult, link));
    return QCoreApplication::translate("FillFailureText", "通讯失败");
}

QString FillFailureMessage(const FillEnd& end) {
    if (end.result == kFillCancelled) return {};
    // A silent module on a line that is still there: the words the tool
    // always had for it, which point at the module and the line settings.
    if (end.result == kFillTimedOut && !end.linkLost)
        return QCoreApplication::translate(
            "FillFailureText", "读取仪表参数时发生错误\n请检查仪表工作状态或通讯参数是否正确");
    return QCoreApplication::translate("FillFailureText", "读取参数页“%1”失败：%2")
        .arg(PageName(end.group), FillFailureReason(end));
}

QString FillNotReadMark(const FillEnd& end) {
    return QCoreApplication::translate("FillFailureText", "此页未读取完整（%1），按F5重新读取")
        .arg(FillFailureReason(end));
}

}  // namespace tarvo
