#pragma once
// The module work of the parameter pages, each as one operation of the
// session (see LineSession.h): what runs on the worker with the access
// code of the moment, and what it hands back to the window's thread. Each
// gives false, and runs nothing, while another operation runs.
#include <cstdint>
#include <functional>
#include <memory>

#include "module/PageFill.h"
#include "module/ParamWriteVerify.h"

namespace tarvo {

class LineSession;

// Reads page `group` into `sink`; `finished` gets FillPage's result
// (kFillCancelled when it was cancelled before it began) and the result code
// of the transaction that failed.
bool RunPageFill(LineSession& session, uint8_t group, std::shared_ptr<IPageFillSink> sink,
                 std::function<void(int32_t result, int32_t lineResult)> finished);
// Writes `value` to parameter `address` with the access code and reads it
// back, unless the row moves the module off the line (its address, rate or
// parity); `finished` gets the outcome (kWriteCancelled when it was cancelled
// before it began).
bool RunRowWrite(LineSession& session, int32_t address, float value,
                 std::function<void(const WriteOutcome& outcome)> finished);
// Reads the channels' decimals into the session's module record, which the
// live values are shown with.
bool RunDecimalsRead(LineSession& session);

}  // namespace tarvo
