/*
 * Maps ConnectModule's result code to a message, using the command-line wording when a failure
 * place is given.
 */
#include "ConnectTexts.h"

#include "Sentence.h"

namespace tarvo {

std::string ConnectResultText(int32_t result, const ModuleInfo& info,
                              const ConnectFailurePlace* place) {
    // Success and cancellation need no message; every code not named below is treated as a failed
    // read.
    switch (result) {
        case kConnectOk:
        case kConnectCancelled:
            return {};
        case kConnectWrongModel:
            if (!place) return Sentence("ConnectTexts", "仪表型号与本软件不匹配");
            return Filled(Sentence("ConnectTexts", "仪表型号与本软件不匹配（识别文本“%1”）"),
                          {IdentityText(info)});
        case kConnectBadChannelCount:
            return Filled(
                Sentence("ConnectTexts", "仪表报告的通道数量（%1）无效，本软件支持1至8个通道！"),
                {std::to_string(info.channelCount)});
        default:
            if (!place)
                return Sentence("ConnectTexts",
                                "读取仪表参数时发生错误\n请检查仪表工作状态或通讯参数是否正确");
            // This form names the transaction's error, the port as given and the slave address,
            // all on one line.
            return Filled(Sentence("ConnectTexts", "读取仪表参数时发生错误：%1（%2，地址%3）"),
                          {place->lineError, place->port, std::to_string(place->address)});
    }
}

}  // namespace tarvo
