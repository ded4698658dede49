#pragma once
// What the window says when a port cannot be opened (the command line says
// the same, see module/PortOpenText.h). The system's own reason goes to the
// communication log as it is.
#include <QString>
#include <string>

namespace tarvo {

// `systemReason`: the serial layer's reason (the C library's text of errno).
QString PortOpenErrorText(const std::string& systemReason);

}  // namespace tarvo
