#include "RecordStatsTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace tarvo {
namespace {

QString Ms(double ms) {
    return QString::number(ms, 'f', 1);
}

}  // namespace

QString OutcomeCountsText(const RecordStats& stats) {
    struct Named {
        RecordOutcome outcome;
        const char* name;
    };
    static const Named kNames[] = {
        {RecordOutcome::Ok, QT_TRANSLATE_NOOP("RecordStatsTexts", "成功")},
        {RecordOutcome::Timeout, QT_TRANSLATE_NOOP("RecordStatsTexts", "超时")},
        {RecordOutcome::CrcError, QT_TRANSLATE_NOOP("RecordStatsTexts", "校验错误")},
        {RecordOutcome::FrameError, QT_TRANSLATE_NOOP("RecordStatsTexts", "帧错误")},
        {RecordOutcome::Exception, QT_TRANSLATE_NOOP("RecordStatsTexts", "异常码")},
        {RecordOutcome::LateDiscarded, QT_TRANSLATE_NOOP("RecordStatsTexts", "迟到丢弃")},
        {RecordOutcome::Cancelled, QT_TRANSLATE_NOOP("RecordStatsTexts", "已取消")},
        {RecordOutcome::LinkClosed, QT_TRANSLATE_NOOP("RecordStatsTexts", "连接断开")},
        {RecordOutcome::GatewayNoPath, QT_TRANSLATE_NOOP("RecordStatsTexts", "网关无法转发")},
        {RecordOutcome::GatewayNoAnswer, QT_TRANSLATE_NOOP("RecordStatsTexts", "网关后仪表无应答")},
        {RecordOutcome::Other, QT_TRANSLATE_NOOP("RecordStatsTexts", "其他")},
    };
    QStringList parts;
    for (const Named& n : kNames)
        parts << QCoreApplication::translate("RecordStatsTexts", n.name) + ' ' +
                     QString::number(stats.Count(n.outcome));
    return parts.join(QCoreApplication::translate("RecordStatsTexts", "，"));
}

QString PercentilesText(const RecordStats& stats, RecordClass kind) {
    const QString name = kind == RecordClass::Polling
                             ? QCoreApplication::translate("RecordStatsTexts", "轮询")
                             : QCoreApplication::translate("RecordStatsTexts", "前台");
    if (stats.Timed(kind) == 0)
        return name + ' ' + QCoreApplication::translate("RecordStatsTexts", "无应答时间");
    return QCoreApplication::translate("RecordStatsTexts",
                                       "%1 p50 %2 / p95 %3 / p99 %4 / 最大 %5 ms（%6次）")
        .arg(name, Ms(stats.PercentileMs(kind, 50)), Ms(stats.PercentileMs(kind, 95)),
             Ms(stats.PercentileMs(kind, 99)), Ms(stats.MaxMs(kind)))
        .arg(stats.Timed(kind));
}

QString StatsText(const RecordStats& stats) {
    return OutcomeCountsText(stats) + QCoreApplication::translate("RecordStatsTexts", "；") +
           PercentilesText(stats, RecordClass::Polling) +
           QCoreApplication::translate("RecordStatsTexts", "；") +
           PercentilesText(stats, RecordClass::Foreground);
}

QString LatencyAdviceText(int usbTty, int timerMs) {
    const QString tty = QStringLiteral("ttyUSB%1").arg(usbTty);
    return QCoreApplication::translate(
               "RecordStatsTexts",
               "USB转换器 %1 的延迟定时器为 %2 ms（高于 %3 ms）：每个应答最多多等 %2 ms。"
               "立即设为 1 ms：echo 1 | sudo tee /sys/bus/usb-serial/devices/%1/latency_timer；"
               "长期生效的 udev 规则（写入 /etc/udev/rules.d/99-usb-serial-latency.rules）："
               "ACTION==\"add\", SUBSYSTEM==\"usb-serial\", KERNEL==\"ttyUSB*\", "
               "ATTR{latency_timer}=\"1\"")
        .arg(tty)
        .arg(timerMs)
        .arg(kHighLatencyMs);
}

}  // namespace tarvo
