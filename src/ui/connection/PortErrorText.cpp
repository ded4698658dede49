#include "PortErrorText.h"

#include "module/PortOpenText.h"

namespace tarvo {

QString PortOpenErrorText(const std::string& systemReason) {
    return QString::fromStdString(PortOpenFailureText(systemReason));
}

}  // namespace tarvo
