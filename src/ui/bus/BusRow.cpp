#include "BusRow.h"

#include <QCoreApplication>
#include <QStringList>

namespace tarvo {
QString BusStateText(const BusRowLive& row) {
    switch (row.state) {
        case BusModuleState::Online:
            return QCoreApplication::translate("tarvo::BusRow", "在线");
        case BusModuleState::Silent:
            return QCoreApplication::translate("tarvo::BusRow", "无应答（自 %1）")
                .arg(row.silentSince.toString(QStringLiteral("HH:mm:ss")));
        case BusModuleState::Replaced:
            return QCoreApplication::translate("tarvo::BusRow", "已更换");
        case BusModuleState::Collision:
            return QCoreApplication::translate("tarvo::BusRow", "疑似地址冲突");
    }
    return {};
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
