#pragma once
// Why a transaction, a read, a write or a file failed, in the words both
// fronts use: the window shows them in its messages, the command line prints
// them.

#include <cstdint>
#include <string>

#include "files/FileFailure.h"
#include "module/ParamWriteVerify.h"
#include "module/ReadFailure.h"

namespace tarvo {

// "通讯失败：" and the text for result code `result` on the link named
// `linkName` (see LineResultText).
std::string LineFailureText(int32_t result, const std::string& linkName);

// Why a read failed ("通讯失败：仪表应答超时", ...); empty for None.
std::string ReadFailureText(const ReadFailure& failure, const std::string& linkName);

// A write that did not take effect (kWriteKeyFailed, kWriteValueFailed,
// kWriteReadBackFailed, kWriteMismatch); empty for other results.
std::string WriteFailureText(const WriteOutcome& outcome, const std::string& linkName);

// "无法创建文件：" and the reason, and the like per step.
std::string FileFailureText(const FileFailure& failure);

}  // namespace tarvo
