#pragma once
// What became of each module of a run over several modules (a file applied,
// a check against a file), as both fronts word it: the result in a word or
// two, why, and the state of a write that was not confirmed.

#include <string>

#include "module/LineApply.h"

namespace tarvo {

// "已确认", "未完成", "已跳过（<why>）", "有差异", "未读取", "已取消".
std::string LineResultText(const LineModuleOutcome& outcome);
// What went wrong, for a module left incomplete or unread, on the link named
// `linkName` (LinkName); empty otherwise.
std::string LineResultDetail(const LineModuleOutcome& outcome, const std::string& linkName);
// A planned write that was not read back equal: "未写入", "已发送，未确认",
// "写入失败", "已写入，未回读"; empty for one that was.
std::string UnconfirmedStateText(WriteState state);

}  // namespace tarvo
