#pragma once
// A restore's plan and report as both fronts show them: the window in its
// restore dialog and messages, the command line in its plan, prompt and
// report.

#include <cstddef>
#include <string>

#include "module/ConfigRestore.h"
#include "module/ConfigValueRange.h"

namespace tarvo {

// "值1.25超出范围（0到0.25）", "选项编号26不存在（应为0到25）"; empty when within.
std::string RangeProblemText(const RangeProblem& problem);

// "只读参数", "标定数据（未勾选“包括标定数据”）", a range problem, ...
std::string SkipReasonText(const SkipReason& reason);

// Why a file is refused; empty when it is not.
std::string RestoreRefusalText(const RestoreRefusal& refusal);

// "文件来自固件版本136的仪表，此仪表为固件版本137" and the like.
std::string RestoreWarningText(const RestoreWarning& warning);

// "部分未恢复：…": `unapplied` values of the file were not written
// (UnappliedCount).
std::string RestorePartialText(int unapplied);

// "确认写入N个参数？"
std::string RestoreConfirmText(const RestorePlan& plan);

// Why a write of the report failed, on the link named `linkName`
// (LinkName); empty unless it did.
std::string RestoreItemDetailText(const RestoreItem& item, const std::string& linkName);

// Per parameter what became of it, then a summary naming what was written
// before a stop.
std::string RestoreReportText(const RestoreReport& report, const std::string& linkName);

}  // namespace tarvo
