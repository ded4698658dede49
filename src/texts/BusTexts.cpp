#include "BusTexts.h"

#include <cstdio>

#include "LinkTexts.h"
#include "Sentence.h"
#include "modbus/Modbus.h"
#include "module/ConfigTypes.h"
#include "paramdb/ParamDb.h"
#include "texts/ConnectTexts.h"

namespace tarvo {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char piece[4];
    for (const uint8_t b : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", b);
        text += piece;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

std::string CatalogueSentence(int32_t firmware) {
    return firmware >= kNewCatalogueVersion ? Sentence("BusTexts", "新目录")
                                            : Sentence("BusTexts", "旧目录");
}

}  // namespace

std::string BusModuleSentence(const ModuleInfo& info) {
    return Filled(Sentence("BusTexts", "地址%1 · %2 · 固件%3 · %4 · %5通道"),
                  {std::to_string(info.slave), IdentityText(info), std::to_string(info.firmware),
                   CatalogueSentence(info.firmware), std::to_string(info.channelCount)});
}

std::string BusOtherSentence(const BusScanFind& find) {
    const std::string address = std::to_string(find.address);
    if (find.connected != 0 && find.connected != kConnectOk) {
        // A module of this family that answered the probe but could not be
        // described whole.
        return Filled(Sentence("BusTexts", "地址%1：仪表“%2”应答了，但无法读取其描述：%3"),
                      {address, find.identity, ConnectResultText(find.connected, find.found.info)});
    }
    if (!find.identity.empty())
        return Filled(Sentence("BusTexts", "地址%1：其他设备（识别文本“%2”）"),
                      {address, find.identity});
    if (find.lineResult == kResultCrc)
        return Filled(Sentence("BusTexts", "地址%1：应答CRC错误（可能有两台仪表使用同一地址）：%2"),
                      {address, Hex(find.reply)});
    return Filled(Sentence("BusTexts", "地址%1：应答不是仪表的（%2）：%3"),
                  {address, LineResultText(find.lineResult, {}), Hex(find.reply)});
}

std::string BusSummarySentence(int modules, int probes, double seconds) {
    char time[16];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    return Filled(Sentence("BusTexts", "找到%1台仪表（%2个地址，用时%3秒）"),
                  {std::to_string(modules), std::to_string(probes), time});
}

std::string StraddleSentence() {
    return Sentence("BusTexts",
                    "注意：此总线上的仪表分属两种参数目录（固件低于135的旧目录和135及以上的新"
                    "目录），它们的参数页不同，一个配置文件只适用于其中一种");
}

}  // namespace tarvo
