/*
 * Turns the results of bus work into sentences in the language in force: scan finds, line-format
 * and address changes, poll states, per-slave statistics and signs of another master. Each
 * function reads one result struct, picks a Sentence template by its result code or state, and
 * fills the numbered placeholders through Filled. Byte dumps, seconds and clock times are
 * formatted here. The functions share no state and can be called in any order. BusStateWord alone
 * returns fixed English words instead of translated text.
 */
#include "BusTexts.h"

#include <cstdio>
#include <ctime>

#include "LineTexts.h"
#include "LinkTexts.h"
#include "Sentence.h"
#include "modbus/Modbus.h"
#include "module/AssignAddress.h"
#include "module/ConfigTypes.h"
#include "paramdb/ParamDb.h"
#include "texts/ConnectTexts.h"

namespace tarvo {
namespace {

// Each byte becomes two upper-case hex digits and a space, and the last space is dropped: {0x01,
// 0xA3} gives "01 A3", and an empty vector gives "". The 4-byte piece fits "XX " plus its
// terminator.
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

// Firmware at or above kNewCatalogueVersion counts as the new catalogue, anything lower as the old
// one.
std::string CatalogueSentence(int32_t firmware) {
    return firmware >= kNewCatalogueVersion ? Sentence("BusTexts", "新目录")
                                            : Sentence("BusTexts", "旧目录");
}

}  // namespace

// Placeholders in order: address, identity text, firmware, catalogue word, channel count.
std::string BusModuleSentence(const ModuleInfo& info) {
    return Filled(Sentence("BusTexts", "地址%1 · %2 · 固件%3 · %4 · %5通道"),
                  {std::to_string(info.slave), IdentityText(info), std::to_string(info.firmware),
                   CatalogueSentence(info.firmware), std::to_string(info.channelCount)});
}

// The checks run in a fixed order, and the first that holds wins. First a family module that
// answered but could not be described. Then any identity text, meaning another device. Then a CRC
// error. Last a generic non-module reply with its line result and hex bytes.
std::string BusOtherSentence(const BusScanFind& find) {
    const std::string address = std::to_string(find.address);
    // Both 0 and kConnectOk skip this branch, so only a real failure code reports an incomplete
    // description.
    if (find.connected != 0 && find.connected != kConnectOk) {
        // A module of this family that answered the probe but could not be
        // described whole.
        return Filled(Sentence("BusTexts", "地址%1：仪表“%2”应答了，但无法读取其描述：%3"),
                      {address, find.identity, ConnectResultText(find.connected, find.found.info)});
    }
    if (!find.identity.empty())
        return Filled(Sentence("BusTexts", "地址%1：其他设备（识别文本“%2”）"),
                      {address, find.identity});
    // A bad CRC on the probe reply is worded as a possible address collision, with the raw reply
    // attached.
    if (find.lineResult == kResultCrc)
        return Filled(Sentence("BusTexts", "地址%1：应答CRC错误（可能有两台仪表使用同一地址）：%2"),
                      {address, Hex(find.reply)});
    return Filled(Sentence("BusTexts", "地址%1：应答不是仪表的（%2）：%3"),
                  {address, LineResultText(find.lineResult, {}), Hex(find.reply)});
}

// Seconds are shown with one decimal place, so 2.345 becomes "2.3".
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

// `now` comes from lineNow, the format the module should be at after a failure. `wanted` comes
// from newLine, the format requested. Each case picks which of the two it reports.
std::string LineChangeOutcomeSentence(uint8_t address, const LineChangeOutcome& out) {
    const std::string a = std::to_string(address);
    const std::string who = IdentityText(out.before);
    const std::string now = LineFormatSentence(out.lineNow.format);
    const std::string wanted = LineFormatSentence(out.newLine.format);
    switch (out.result) {
        case kLineChangeOk:
            return Filled(Sentence("BusTexts", "仪表“%1”（地址%2）已改为%3，并在新设置上确认"),
                          {who, a, wanted});
        case kLineChangeNoModule:
            return Filled(Sentence("BusTexts", "地址%1没有本系列仪表应答：未写入任何参数"), {a});
        case kLineChangeCollision:
            return Filled(
                Sentence("BusTexts",
                         "地址%1的应答CRC错误，疑似有两台仪表使用这个地址：未写入任何参数"),
                {a});
        case kLineChangeNoSuchRate:
            return Filled(Sentence("BusTexts", "仪表没有%1 bit/s的波特率：未写入任何参数"),
                          {std::to_string(out.newLine.format.baudRate)});
        case kLineChangeGateway:
            return Sentence("BusTexts",
                            "经网关连接时无法跟随仪表到新的波特率或校验位（网关的串口设置不会随之改"
                            "变）：未写入任何参数");
        case kLineChangeUnchanged:
            return Filled(Sentence("BusTexts", "仪表已在%1：未写入任何参数"), {wanted});
        case kLineChangeCancelled:
            return Sentence("BusTexts", "已取消：未写入任何参数");
        // A write failure reports the line result, how many parameters were already written and
        // the format the module should be on now.
        case kLineChangeWriteFailed:
            return Filled(Sentence("BusTexts", "写入通讯参数失败（%1）：已写入%2项，仪表应在%3"),
                          {LineResultText(out.lineResult, {}), std::to_string(out.written), now});
        case kLineChangeReopenFailed:
            return Filled(Sentence("BusTexts", "已写入%1，但串口无法以%2重新打开：未能确认仪表"),
                          {wanted, now});
        case kLineChangeSilentAtNew:
            return Filled(Sentence("BusTexts", "已写入%1，但仪表在新设置上没有应答：请检查仪表"),
                          {wanted});
        case kLineChangeOtherAtNew:
            return Filled(Sentence("BusTexts", "已写入%1，但在新设置上应答的不是原来的仪表“%2”"),
                          {wanted, who});
        case kLineChangeOldStillAnswers:
            return Filled(
                Sentence("BusTexts", "已写入%1，仪表在新设置上应答，但地址%2在原设置上仍有应答"),
                {wanted, a});
        // An unknown result code gives an empty sentence.
        default:
            return {};
    }
}

// Empty when no other module stays on the old settings. Otherwise the addresses are joined with
// the template separator, for example "4", separator, "9". The new format fills %3, which appears
// twice in the sentence.
std::string OthersStaySentence(const LineChangeOutcome& out, const BusLine& oldLine) {
    if (out.othersAtOld.empty()) return {};
    std::string addresses;
    for (const uint8_t a : out.othersAtOld) {
        if (!addresses.empty()) addresses += Sentence("BusTexts", "、");
        addresses += std::to_string(a);
    }
    return Filled(
        Sentence("BusTexts", "地址%1的仪表仍在%2：串口改为%3后将无法与它们通讯，请把它们也改为%3"),
        {addresses, LineFormatSentence(oldLine.format), LineFormatSentence(out.newLine.format)});
}

// Marks are joined with " · ". Off and UnderRange have their own wording, and any other kind is
// worded as over the upper limit. Channels 2 Off and 5 UnderRange give two pieces in that order.
std::string ChannelMarksSentence(const std::vector<ChannelMark>& marks) {
    std::string text;
    for (const ChannelMark& mark : marks) {
        if (!text.empty()) text += " · ";
        const std::string c = std::to_string(mark.channel);
        if (mark.kind == ChannelSpecial::Off)
            text += Filled(Sentence("BusTexts", "%1 关闭"), {c});
        else if (mark.kind == ChannelSpecial::UnderRange)
            text += Filled(Sentence("BusTexts", "%1 超下限"), {c});
        else
            text += Filled(Sentence("BusTexts", "%1 超上限"), {c});
    }
    return text;
}

// `a` is the old address and `b` is out.to. TargetTaken and the post-write cases name `b`, while
// the refusals before any write name `a`.
std::string AssignOutcomeSentence(uint8_t from, const AssignOutcome& out) {
    const std::string a = std::to_string(from), b = std::to_string(out.to);
    const std::string who = IdentityText(out.before);
    switch (out.result) {
        case kAssignOk:
            return Filled(Sentence("BusTexts", "仪表“%1”已从地址%2改到地址%3，并在新地址上确认"),
                          {who, a, b});
        case kAssignNoModule:
            return Filled(Sentence("BusTexts", "地址%1没有本系列仪表应答：未写入任何参数"), {a});
        case kAssignCollision:
            return Filled(
                Sentence("BusTexts",
                         "地址%1的应答CRC错误，疑似有两台仪表使用这个地址：未写入任何参数"),
                {a});
        case kAssignTargetTaken:
            return Filled(Sentence("BusTexts", "地址%1已被占用：未写入任何参数"), {b});
        case kAssignNoFreeAddress:
            return Sentence("BusTexts", "没有空闲的地址：未写入任何参数");
        case kAssignSameAddress:
            return Filled(Sentence("BusTexts", "目标地址与原地址相同（%1）：未写入任何参数"), {a});
        case kAssignWriteFailed:
            return Filled(Sentence("BusTexts", "写入地址失败（%1）：仪表仍在地址%2"),
                          {LineResultText(out.lineResult, {}), a});
        case kAssignSilentAtTarget:
            return Filled(
                Sentence("BusTexts", "已写入新地址%1，但仪表在新地址上没有应答：请检查仪表"), {b});
        case kAssignOtherAtTarget:
            return Filled(
                Sentence("BusTexts", "已写入新地址%1，但在新地址上应答的不是原来的仪表“%2”"),
                {b, who});
        case kAssignOldStillAnswers:
            return Filled(
                Sentence("BusTexts", "已写入新地址%1，仪表在新地址上应答，但原地址%2仍有应答"),
                {b, a});
        case kAssignCancelled:
            return Sentence("BusTexts", "已取消：未写入任何参数");
        default:
            return {};
    }
}

// For a silent module, sinceWallMs is taken as milliseconds since the epoch, truncated to whole
// seconds, and shown as local HH:MM:SS. A value of zero or below, or a failed conversion, keeps
// "--:--:--".
std::string BusStateSentence(const BusPollEntry& entry) {
    switch (entry.state) {
        case BusModuleState::Online:
            return Sentence("BusTexts", "在线");
        case BusModuleState::Silent: {
            char clock[16] = "--:--:--";
            const time_t seconds = static_cast<time_t>(entry.sinceWallMs / 1000);
            struct tm local {};
            if (entry.sinceWallMs > 0 && localtime_r(&seconds, &local) != nullptr)
                std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
            return Filled(Sentence("BusTexts", "无应答（自 %1）"), {clock});
        }
        case BusModuleState::Replaced:
            return Filled(Sentence("BusTexts", "已更换（现为“%1”，固件%2）"),
                          {IdentityText(entry.other), std::to_string(entry.other.firmware)});
        case BusModuleState::Conflict:
            return Filled(Sentence("BusTexts", "疑似地址冲突（地址%1可能有两台仪表）"),
                          {std::to_string(entry.module.slave)});
    }
    return {};
}

// Fixed words that are never translated. A state outside the four gives an empty string.
const char* BusStateWord(BusModuleState state) {
    switch (state) {
        case BusModuleState::Online:
            return "online";
        case BusModuleState::Silent:
            return "silent";
        case BusModuleState::Replaced:
            return "replaced";
        case BusModuleState::Conflict:
            return "conflict";
    }
    return "";
}

// A negative percentile means there is no value and is shown as "-". Other values get one decimal,
// so 12.34 becomes "12.3". The counts are the slave's Ok, Timeout and CrcError records.
std::string BusModuleStatsSentence(uint8_t slave, const RecordStats& stats) {
    const auto ms = [&](double percent) {
        const double value = stats.SlavePercentileMs(slave, percent);
        if (value < 0) return std::string("-");
        char text[24];
        std::snprintf(text, sizeof text, "%.1f", value);
        return std::string(text);
    };
    return Filled(
        Sentence("BusTexts",
                 "地址%1：应答%2次，超时%3次，CRC错误%4次，应答时间 p50 %5 ms，p99 %6 ms"),
        {std::to_string(slave), std::to_string(stats.SlaveCount(slave, RecordOutcome::Ok)),
         std::to_string(stats.SlaveCount(slave, RecordOutcome::Timeout)),
         std::to_string(stats.SlaveCount(slave, RecordOutcome::CrcError)), ms(50), ms(99)});
}

// Only kLineOtherMaster lists the slaves heard, comma-separated (slaves 3 and 7 give "3,7"), with
// the counts of bytes and valid frames. Any other value gives the noisy-bus sentence with the byte
// count alone.
std::string OtherMasterSentence(int32_t heardAs, const LineHeard& heard, int listenMs) {
    if (heardAs == kLineOtherMaster) {
        std::string slaves;
        for (const uint8_t slave : heard.slaves)
            slaves += (slaves.empty() ? "" : ",") + std::to_string(slave);
        return Filled(Sentence("BusTexts",
                               "总线上还有另一个主站：发送前的%1 ms内听到%2个字节，其中%3个有效帧"
                               "（地址%4）。两个主站同时发送会互相干扰"),
                      {std::to_string(listenMs), std::to_string(heard.bytes),
                       std::to_string(heard.frames), slaves});
    }
    return Filled(Sentence("BusTexts",
                           "总线不安静：发送前的%1 ms内听到%2个字节（没有有效帧），"
                           "可能有另一个主站或干扰"),
                  {std::to_string(listenMs), std::to_string(heard.bytes)});
}

}  // namespace tarvo
