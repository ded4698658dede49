#pragma once
// What the tool says when connecting to a module did not succeed. The window
// and the command line both say it: the window in a message box, with advice;
// the command line in one line a script's log keeps, naming what failed where.

#include <cstdint>
#include <string>

#include "module/ModuleConnection.h"

namespace tarvo {

// Where a failed read happened: the failed transaction's reason, the port as
// the user named it and the slave address.
struct ConnectFailurePlace {
    std::string lineError;
    std::string port;
    uint8_t address = 0;
};

// The text for ConnectModule's `result` with what it found in `info`; empty
// for kConnectOk and kConnectCancelled. Without `place`, the window's texts;
// with it, the command line's, which name the place of a failed read and the
// identity text of another model.
std::string ConnectResultText(int32_t result, const ModuleInfo& info,
                              const ConnectFailurePlace* place = nullptr);

}  // namespace tarvo
