/*
 * Turns the master's status values and transaction result codes into captions in the language in
 * force, through QCoreApplication::translate under the "MasterTexts" context, each converted from
 * QString to std::string. Result codes 2, 3, 4, 14, 15, 16 and the two cancel results get fixed
 * texts. Every other code gets a generic text with the number filled in.
 */
#include "MasterTexts.h"

#include <QCoreApplication>

#include "Modbus.h"

namespace tarvo {

std::string MasterStatusText(MasterStatus status, int failedAttempts) {
    switch (status) {
        case MasterStatus::WaitBusIdle:
            return QCoreApplication::translate("MasterTexts", "等待总线空闲").toStdString();
        case MasterStatus::StartSend:
            return QCoreApplication::translate("MasterTexts", "开始发送").toStdString();
        case MasterStatus::Retry:
            // The %1 is replaced by failedAttempts, so a call with failedAttempts 2 puts "2" into
            // the caption.
            return QCoreApplication::translate("MasterTexts", "第%1次重试")
                .arg(failedAttempts)
                .toStdString();
        case MasterStatus::WaitReply:
            return QCoreApplication::translate("MasterTexts", "等待应答").toStdString();
        // Clear, like any value outside the enum, falls through to the empty string, which blanks
        // the panel's caption.
        case MasterStatus::Clear:
            break;
    }
    return {};
}

std::string ResultText(int32_t result) {
    switch (result) {
        // ExceptionResult passes exception codes other than 0x0A and 0x0B through unchanged, so a
        // module's exception 2, 3 or 4 arrives here as that same number.
        case 2:
            return QCoreApplication::translate("MasterTexts", "寄存器地址错误").toStdString();
        case 3:
            return QCoreApplication::translate("MasterTexts", "寄存器数量错误").toStdString();
        case 4:
            return QCoreApplication::translate("MasterTexts", "仪表操作错误").toStdString();
        // 14, 15 and 16 are the values of kResultBadFormat, kResultCrc and kResultTimeout.
        case 14:
            return QCoreApplication::translate("MasterTexts", "仪表应答格式错误").toStdString();
        case 15:
            return QCoreApplication::translate(
                       "MasterTexts",
                       "仪表应答校验错误。请尝试改用双绞线、在通讯网络最远端A-B间加120Ω平衡电阻"
                       "或改用QLINKF/QLINKS通讯转换器。")
                .toStdString();
        case 16:
            return QCoreApplication::translate("MasterTexts", "仪表应答超时").toStdString();
        case kResultCancelled:
            return QCoreApplication::translate("MasterTexts", "已取消").toStdString();
        case kResultCancelledUnanswered:
            return QCoreApplication::translate("MasterTexts", "已取消（请求已发出，未等到应答）")
                .toStdString();
        // Every unlisted code lands here, among them kResultWrongFunction 11, kResultWrongSlave 12
        // and the gateway results 258 and 259; for 258 the text ends in "= 258".
        default:
            return QCoreApplication::translate("MasterTexts", "仪表应答错误，错误代码 = %1")
                .arg(result)
                .toStdString();
    }
}

std::string DiscardedTag() {
    return QCoreApplication::translate("MasterTexts", "RX(丢弃):").toStdString();
}

}  // namespace tarvo
