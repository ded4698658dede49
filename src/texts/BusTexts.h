#pragma once
// What both fronts say of a line's modules: a module found, a reply that is
// no module's, the sweep's outcome, a line whose modules straddle the two
// catalogues, an address assignment.

#include <string>

#include "modbus/RecordStats.h"
#include "module/AssignAddress.h"
#include "module/BusPollPlan.h"
#include "module/BusScan.h"
#include "module/ChannelHealth.h"
#include "module/LineChange.h"
#include "module/OtherMaster.h"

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
// The channels that show a special value: "2 关闭 · 5 超上限"; empty when none.
std::string ChannelMarksSentence(const std::vector<ChannelMark>& marks);
// What moving the module at `address` to another rate or parity did:
// done, refused (nothing written) or written but not proven, said plainly.
std::string LineChangeOutcomeSentence(uint8_t address, const LineChangeOutcome& outcome);
// The warning when other modules of the line stay at the old settings
// (`othersAtOld` not empty): "地址2、4的仪表仍在19200 8E1：...".
std::string OthersStaySentence(const LineChangeOutcome& outcome, const BusLine& oldLine);
// A polled module's state: "在线", "无应答（自 08:15:02）", "已更换（现为“...”）",
// "疑似地址冲突（地址3可能有两台仪表）".
std::string BusStateSentence(const BusPollEntry& entry);
// A short word for a script: online, silent, replaced, conflict.
const char* BusStateWord(BusModuleState state);
// A module's figures of a poll from the record: "地址3：应答812次，超时2次，
// CRC错误0次，应答时间 p50 11.2 ms，p99 13.0 ms".
std::string BusModuleStatsSentence(uint8_t slave, const RecordStats& stats);
// What listening before the first request heard (kLineOtherMaster,
// kLineNoise) in `listenMs`.
std::string OtherMasterSentence(int32_t heardAs, const LineHeard& heard, int listenMs);

}  // namespace tarvo
