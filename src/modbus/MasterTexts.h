#pragma once
// The texts the master shows on the status panel and writes to the log.

#include <cstdint>
#include <string>

namespace tarvo {

inline constexpr const char* kTextWaitBusIdle = "等待总线空闲";
inline constexpr const char* kTextStartSend = "开始发送";
inline constexpr const char* kTextWaitReply = "等待应答";

// "第%d次重试" for the n-th re-send.
std::string RetryText(int failedAttempts);
// The red log line for a failed transaction's result code.
std::string ResultText(int32_t result);

}  // namespace tarvo
