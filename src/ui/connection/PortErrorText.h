#pragma once
// What the window says when a port cannot be opened: the cause in the
// technician's words and what to do about it. The system's own reason goes
// to the communication log as it is.
#include <QString>
#include <string>

namespace tarvo {

// `systemReason`: the serial layer's reason (the C library's text of errno).
QString PortOpenErrorText(const std::string& systemReason);

}  // namespace tarvo
