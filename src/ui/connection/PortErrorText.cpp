/*
 * Turns the serial layer's reason for a failed port opening into the window's text, the same text
 * the command line uses.
 */
#include "PortErrorText.h"

#include "texts/PortOpenText.h"

namespace tarvo {

QString PortOpenErrorText(const std::string& systemReason) {
    return QString::fromStdString(PortOpenFailureText(systemReason));
}

}  // namespace tarvo
