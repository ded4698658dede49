#pragma once
// What a module procedure is doing, as both fronts show it: the window in its
// operation bar, the command line with --verbose.

#include <string>

#include "module/OperationProgress.h"

namespace tarvo {

// "正在识别仪表...", "正在读取参数 输入1：第3/11行", "正在搜索：38400bps 偶校验 1位停止位 地址5",
// ...
std::string ProgressText(const OperationProgress& progress);

}  // namespace tarvo
