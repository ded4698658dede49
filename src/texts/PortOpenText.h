#pragma once
// What the tool says when a port cannot be opened: the cause in the
// technician's words and what to do about it. The window and the command
// line both say it; the system's own reason is shown beside it as it is.
#include <string>

namespace tarvo {

// `systemReason`: the serial layer's reason (the C library's text of errno,
// perhaps after the device's name). UTF-8.
std::string PortOpenFailureText(const std::string& systemReason);

}  // namespace tarvo
