#pragma once
// What both fronts say of one module of a file applied to several modules or
// of a check of several modules against a file.

#include <string>

#include "module/LineApply.h"

namespace tarvo {

// "已确认", "与文件不同（3项）", "已跳过：...", "未完成：已写入5项，其中3项已确认；
// 未确认：输入1/IT, ...", "无法读取：...", "已取消".
std::string LineModuleSentence(const LineModuleOutcome& outcome, const std::string& linkName);

}  // namespace tarvo
