#include "BusRow.h"

#include <QCoreApplication>
#include <QStringList>

#include "texts/BusTexts.h"

namespace tarvo {
QString BusStateText(const BusRowLive& row) {
    if (!row.note.isEmpty()) return row.note;
    return QString::fromStdString(BusStateSentence(row.plan));
}

bool IsSpecialValue(float value) {
    // Exact single-precision comparisons: the module sends these as markers.
    return value == -88888.0f || value == -99999.0f || value == 99999.0f;
}

QString SpecialChannelsText(const std::vector<float>& values, int channelCount) {
    QStringList parts;
    const int n = std::min<int>(channelCount, int(values.size()));
    for (int c = 0; c < n; ++c) {
        const float v = values[c];
        if (v == -88888.0f)
            parts << QCoreApplication::translate("tarvo::BusRow", "%1 关闭").arg(c + 1);
        else if (v == -99999.0f)
            parts << QCoreApplication::translate("tarvo::BusRow", "%1 超下限").arg(c + 1);
        else if (v == 99999.0f)
            parts << QCoreApplication::translate("tarvo::BusRow", "%1 超上限").arg(c + 1);
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace tarvo
