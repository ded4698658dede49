#pragma once
// The sentences that describe a line and where a module answers on it, in
// the language in force, for both fronts: one wording of each, wherever the
// tool shows it (the connection strip, a search's finds, a restore's new
// settings, the commissioning report, identify).

#include <cstdint>
#include <string>

#include "module/BusLine.h"
#include "module/ModuleConnection.h"

namespace tarvo {

// "38400bps 偶校验 1位停止位": a character format, as a search tries it.
std::string LineFormatSentence(const LineFormat& format);
// "19200 bit/s，偶校验，1位停止位，仪表地址1": how a module answers, as its
// communication parameters set it.
std::string ModuleSettingsSentence(const LineFormat& format, uint8_t address);
// "COM100，19200 bit/s，8位数据，偶校验，1位停止，仪表地址1": the link as well.
std::string ModuleLineSentence(const BusLine& line, uint8_t address);
// "KVT742-134 · 固件134 · 8通道 · COM1 19200 8E1 · 地址1": a module
// identified on a line, in one row.
std::string ConnectedSentence(const BusLine& line, const ModuleInfo& module);

}  // namespace tarvo
