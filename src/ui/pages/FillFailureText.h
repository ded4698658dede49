#pragma once
// What the window says of a page fill that did not complete: why (the link
// lost, the module silent or refusing, the user's cancel), in a message and
// in the mark of the page left not read.
#include <QString>
#include <cstdint>
#include <optional>

#include "module/BusLine.h"

namespace tarvo {

struct FillEnd {
    uint8_t group = 0;
    int32_t result = 0;      // FillPage's kFill...
    int32_t lineResult = 0;  // the master's result code of the failed transaction
    // The port or the gateway's connection was found closed at the end.
    bool linkLost = false;
    std::optional<BusLine> line;
};

// The page's name in the catalogue in force ("输入1").
QString PageName(uint8_t group);
// "与网关 127.0.0.1:502 的连接已断开", "仪表应答超时", "已取消", ...
QString FillFailureReason(const FillEnd& end);
// The message box's text; empty for a cancel, which the user chose.
QString FillFailureMessage(const FillEnd& end);
// The line above the page's grid.
QString FillNotReadMark(const FillEnd& end);

}  // namespace tarvo
