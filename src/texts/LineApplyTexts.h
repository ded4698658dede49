#pragma once
// What both fronts say of a file applied to several modules or several
// modules checked against a file: a line per module and the run's summary.

#include <string>
#include <vector>

#include "module/AssignAddress.h"
#include "module/LineApply.h"

namespace tarvo {

// "已确认", "有差异", "已跳过", "未完成", "未读取", "已取消".
std::string LineResultWord(LineModuleResult result);
// A short word for a script: confirmed, differs, skipped, incomplete,
// unread, cancelled.
const char* LineResultKey(LineModuleResult result);

enum class LineWork { Apply, Check };

// The result with a skip's reason: "已跳过（<why>）"; else LineResultWord.
std::string LineResultWordOf(const LineModuleOutcome& outcome);
// What went wrong, for a module left incomplete or unread, on the link named
// `linkName` (LinkName); empty otherwise.
std::string LineResultDetail(const LineModuleOutcome& outcome, const std::string& linkName);
// A planned write that was not read back equal: "未写入", "已发送，未确认",
// "写入失败", "已写入，未回读"; empty for one that was.
std::string UnconfirmedStateText(WriteState state);

// One module's outcome, in one line: "地址5 · KVT742-136 A5 #5：未完成：写入2个
// 参数，确认1个；未确认：输入1 / 数字滤波常数--LB（...）". An apply names the
// parameters not confirmed, what stopped it and the communication rows left
// out (the address row, which differs by design, unsaid); a check the number
// of differences; a skip its refusal; a module not read where it failed on
// the link named `linkName`.
std::string LineOutcomeSentence(const LineModuleOutcome& outcome, LineWork work,
                                const std::string& linkName);

// "8个仪表：7个已确认，1个未完成".
std::string LineSummarySentence(const std::vector<LineModuleOutcome>& outcomes);

}  // namespace tarvo
