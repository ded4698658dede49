#pragma once
// Why the window's configuration read (save, compare, restore, report)
// failed, as its message says it after "读取仪表参数失败：".

#include <QString>

#include "module/ReadFailure.h"

namespace tarvo {

QString ConfigReadFailureText(const ReadFailure& failure);

}  // namespace tarvo
