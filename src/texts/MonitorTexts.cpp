/*
 * Phrases a line monitor's search for a bus's settings, and the loss of the line it listened to,
 * as translated QStrings in the "MonitorTexts" context. Seconds always show one decimal, for
 * example 3.24 reads "3.2". A lost network link reuses LinkLostText, so the gateway wording
 * matches the rest of the tool.
 */
#include "MonitorTexts.h"

#include <QCoreApplication>

#include "LinkTexts.h"

namespace tarvo {
namespace {

QString FormatText(const LineFormat& format) {
    return QString::fromStdString(LineFormatText(format));
}

}  // namespace

QString LineFoundText(const LineFormat& format, double seconds, int tried) {
    return QCoreApplication::translate("MonitorTexts", "总线设置：%1（找了%2秒，试了%3种设置）")
        .arg(FormatText(format), QString::number(seconds, 'f', 1))
        .arg(tried);
}

QString LineNotFoundText(long bytesHeard, double seconds, int tried) {
    const QString time = QString::number(seconds, 'f', 1);
    // No byte heard during the whole search means a silent line rather than a wrong format, so the
    // count of tries is left out.
    if (bytesHeard == 0)
        return QCoreApplication::translate("MonitorTexts",
                                           "%1秒内总线上没有一个字节：没有主站在通讯，或线接错了")
            .arg(time);
    return QCoreApplication::translate("MonitorTexts",
                                       "试了%1种速率和校验，都没有听到有效的帧（%2秒内收到%3字节）")
        .arg(tried)
        .arg(time)
        .arg(bytesHeard);
}

QString LineTryingText(const LineFormat& format, long bytesHeard) {
    return QCoreApplication::translate("MonitorTexts", "正在试 %1（已收到%2字节）")
        .arg(FormatText(format))
        .arg(bytesHeard);
}

QString ListenLostText(const BusLine& line) {
    if (IsNetworkLink(line)) return QString::fromStdString(LinkLostText(line));
    return QCoreApplication::translate("MonitorTexts", "串口 %1 已断开，监听结束")
        .arg(QString::fromStdString(line.port));
}

}  // namespace tarvo
