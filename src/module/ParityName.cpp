#include "ParityName.h"

#include <QCoreApplication>

namespace tarvo {
namespace {

// The texts of kParityNames, listed for the English catalogue.
[[maybe_unused]] constexpr const char* kParityTexts[] = {
    QT_TRANSLATE_NOOP("Parity", "无校验"),
    QT_TRANSLATE_NOOP("Parity", "奇校验"),
    QT_TRANSLATE_NOOP("Parity", "偶校验"),
};

}  // namespace

std::string ParityName(Parity parity) {
    return QCoreApplication::translate("Parity", ParityText(parity)).toStdString();
}

}  // namespace tarvo
