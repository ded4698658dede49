#include "ConnectTexts.h"

namespace tarvo {

std::string ConnectResultText(int32_t result, const ModuleInfo& info,
                              const ConnectFailurePlace* place) {
    switch (result) {
        case kConnectOk:
        case kConnectCancelled:
            return {};
        case kConnectWrongModel:
            if (!place) return "仪表型号与本软件不匹配";
            return "仪表型号与本软件不匹配（识别文本“" + IdentityText(info) + "”）";
        case kConnectBadChannelCount:
            return "仪表报告的通道数量（" + std::to_string(info.channelCount) +
                   "）无效，本软件支持1至8个通道！";
        default:
            if (!place) return "读取仪表参数时发生错误\n请检查仪表工作状态或通讯参数是否正确";
            return "读取仪表参数时发生错误：" + place->lineError + "（" + place->port + "，地址" +
                   std::to_string(place->address) + "）";
    }
}

}  // namespace tarvo
