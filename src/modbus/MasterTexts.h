#pragma once
// The texts the master shows on the status panel and writes to the log, in
// the language in force. They are made only where they are shown: the
// polling thread's transactions and a master without a panel or a log never
// ask for them (the transaction record keeps codes; its texts are made when
// the record is shown).

#include <cstdint>
#include <string>

namespace tarvo {

// What the status panel says while a foreground transaction runs.
enum class MasterStatus { Clear, WaitBusIdle, StartSend, Retry, WaitReply };

// The panel's caption; `failedAttempts` numbers a retry ("第%1次重试").
std::string MasterStatusText(MasterStatus status, int failedAttempts = 0);
// The red log line for a failed transaction's result code.
std::string ResultText(int32_t result);
// The head of a log line of bytes thrown away ("RX(丢弃):"), before their hex.
std::string DiscardedTag();

}  // namespace tarvo
