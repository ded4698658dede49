#include "MasterTexts.h"

#include "Modbus.h"

namespace tarvo {

std::string RetryText(int failedAttempts) {
    return "第" + std::to_string(failedAttempts) + "次重试";
}

std::string ResultText(int32_t result) {
    switch (result) {
        case 2:
            return "寄存器地址错误";
        case 3:
            return "寄存器数量错误";
        case 4:
            return "仪表操作错误";
        case 14:
            return "仪表应答格式错误";
        case 15:
            return "仪表应答校验错误。请尝试改用双绞线、在通讯网络最远端A-B间加120Ω平衡电阻或改用"
                   "QLINKF/QLINKS通讯转换器。";
        case 16:
            return "仪表应答超时";
        case kResultCancelled:
            return "已取消";
        case kResultCancelledUnanswered:
            return "已取消（请求已发出，未等到应答）";
        default:
            return "仪表应答错误，错误代码 = " + std::to_string(result);
    }
}

}  // namespace tarvo
