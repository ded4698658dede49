#pragma once
// What both fronts say of a line's modules: a module found, a reply that is
// no module's, the sweep's outcome, a line whose modules straddle the two
// catalogues, an address assignment.

#include <string>

#include "module/AssignAddress.h"
#include "module/BusScan.h"

namespace tarvo {

// "地址3 · KVT742-136 A3 #1 · 固件136 · 新目录 · 8通道"
std::string BusModuleSentence(const ModuleInfo& info);
// Another device, a damaged reply (two modules at one address garble each
// other's CRC) or a module that could not be described, at its address.
std::string BusOtherSentence(const BusScanFind& find);
// "找到4台仪表（247个地址，用时4.8秒）"
std::string BusSummarySentence(int modules, int probes, double seconds);
std::string StraddleSentence();
// What an address assignment did, for `from`: done, refused (nothing
// written) or written but not proven, said plainly.
std::string AssignOutcomeSentence(uint8_t from, const AssignOutcome& outcome);

}  // namespace tarvo
