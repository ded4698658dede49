/*
 * Builds the sentences that name a line's character format, where a module answers on it, and an
 * identified module. Each fills the numbered placeholders of a Sentence template in the
 * "LineTexts" context. Numbers go in through std::to_string, parity through ParityName, and the
 * link through LinkName or LineText.
 */
#include "LineTexts.h"

#include "Sentence.h"
#include "module/ParityName.h"

namespace tarvo {

std::string LineFormatSentence(const LineFormat& format) {
    return Filled(Sentence("LineTexts", "%1bps %2 %3位停止位"),
                  {std::to_string(format.baudRate), ParityName(format.parity),
                   std::to_string(format.stopBits)});
}

// The uint8_t address is promoted to int by std::to_string, so address 1 reads "1" and not a raw
// character.
std::string ModuleSettingsSentence(const LineFormat& format, uint8_t address) {
    return Filled(Sentence("LineTexts", "%1 bit/s，%2，%3位停止位，仪表地址%4"),
                  {std::to_string(format.baudRate), ParityName(format.parity),
                   std::to_string(format.stopBits), std::to_string(address)});
}

std::string ModuleLineSentence(const BusLine& line, uint8_t address) {
    const LineFormat& f = line.format;
    return Filled(Sentence("LineTexts", "%1，%2 bit/s，%3位数据，%4，%5位停止，仪表地址%6"),
                  {LinkName(line), std::to_string(f.baudRate), std::to_string(f.dataBits),
                   ParityName(f.parity), std::to_string(f.stopBits), std::to_string(address)});
}

std::string ConnectedSentence(const BusLine& line, const ModuleInfo& module) {
    return Filled(
        Sentence("LineTexts", "%1 · 固件%2 · %3通道 · %4 · 地址%5"),
        {IdentityText(module), std::to_string(module.firmware), std::to_string(module.channelCount),
         LineText(line), std::to_string(module.slave)});
}

}  // namespace tarvo
