/*
 * Summarises a RecordStats as translated text: counts per outcome, then response-time percentiles
 * per record class, plus advice about a USB converter's latency timer. StatsText chooses the
 * layout. A record with any Heard timing, or any outcome only a monitor produces, shows just the
 * Heard class. Any other record shows polling and foreground side by side. Figures in ms share
 * one-decimal formatting through Ms.
 */
#include "RecordStatsTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace tarvo {
namespace {

QString Ms(double ms) {
    return QString::number(ms, 'f', 1);
}

}  // namespace

// A negative value means no percentile is known. Values from 0 up to 0.05 would print "0.0" and
// read as an instant reply, so they become "<0.1"; 0.06 reads "0.1".
QString PercentileMsText(double ms) {
    if (ms < 0) return QStringLiteral("-");
    // The first step's lower edge is 0: not a time of nothing.
    if (ms < 0.05) return QStringLiteral("<0.1");
    return Ms(ms);
}

QString OutcomeCountsText(const RecordStats& stats) {
    struct Named {
        RecordOutcome outcome;
        const char* name;
    };
    // The table's order is the order of the joined text. QT_TRANSLATE_NOOP only marks each name
    // for extraction; the name is translated when it is used below, under the same context.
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
        {RecordOutcome::NoReply, QT_TRANSLATE_NOOP("RecordStatsTexts", "无应答")},
        {RecordOutcome::NoRequest, QT_TRANSLATE_NOOP("RecordStatsTexts", "无请求")},
        {RecordOutcome::Noise, QT_TRANSLATE_NOOP("RecordStatsTexts", "噪声")},
    };
    QStringList parts;
    for (const Named& n : kNames) {
        // What only a line monitor hears is named once it was heard.
        const bool heardOnly = n.outcome == RecordOutcome::NoReply ||
                               n.outcome == RecordOutcome::NoRequest ||
                               n.outcome == RecordOutcome::Noise;
        if (heardOnly && stats.Count(n.outcome) == 0) continue;
        parts << QCoreApplication::translate("RecordStatsTexts", n.name) + ' ' +
                     QString::number(stats.Count(n.outcome));
    }
    // The separator is translated as well, so each language picks its own punctuation.
    return parts.join(QCoreApplication::translate("RecordStatsTexts", "，"));
}

// Any kind other than Polling or Foreground is named as replies, which is how the Heard class
// appears.
QString PercentilesText(const RecordStats& stats, RecordClass kind) {
    const QString name =
        kind == RecordClass::Polling ? QCoreApplication::translate("RecordStatsTexts", "轮询")
        : kind == RecordClass::Foreground ? QCoreApplication::translate("RecordStatsTexts", "前台")
                                          : QCoreApplication::translate("RecordStatsTexts", "应答");
    // With no timed exchanges in the class there are no percentiles, so only the name and a
    // no-times note are returned.
    if (stats.Timed(kind) == 0)
        return name + ' ' + QCoreApplication::translate("RecordStatsTexts", "无应答时间");
    // The count in brackets is Timed(kind), the exchanges that have a time. The maximum goes
    // through Ms directly, not through the "<0.1" rule.
    return QCoreApplication::translate("RecordStatsTexts",
                                       "%1 p50 %2 / p95 %3 / p99 %4 / 最大 %5 ms（%6次）")
        .arg(name, PercentileMsText(stats.PercentileMs(kind, 50)),
             PercentileMsText(stats.PercentileMs(kind, 95)),
             PercentileMsText(stats.PercentileMs(kind, 99)), Ms(stats.MaxMs(kind)))
        .arg(stats.Timed(kind));
}

QString StatsText(const RecordStats& stats) {
    // A line monitor's record: the other master's exchanges, timed alike.
    if (stats.Timed(RecordClass::Heard) > 0 || stats.Count(RecordOutcome::NoReply) +
                                                       stats.Count(RecordOutcome::NoRequest) +
                                                       stats.Count(RecordOutcome::Noise) >
                                                   0)
        return OutcomeCountsText(stats) + QCoreApplication::translate("RecordStatsTexts", "；") +
               PercentilesText(stats, RecordClass::Heard);
    return OutcomeCountsText(stats) + QCoreApplication::translate("RecordStatsTexts", "；") +
           PercentilesText(stats, RecordClass::Polling) +
           QCoreApplication::translate("RecordStatsTexts", "；") +
           PercentilesText(stats, RecordClass::Foreground);
}

namespace {

// How to set a converter's latency timer to 1 ms, now and for good.
QString LatencyHowToText(const QString& tty) {
    return QCoreApplication::translate(
               "RecordStatsTexts",
               "立即设为 1 ms：echo 1 | sudo tee /sys/bus/usb-serial/devices/%1/latency_timer；"
               "长期生效的 udev 规则（写入 /etc/udev/rules.d/99-usb-serial-latency.rules）："
               "ACTION==\"add\", SUBSYSTEM==\"usb-serial\", KERNEL==\"ttyUSB*\", "
               "ATTR{latency_timer}=\"1\"")
        .arg(tty);
}

}  // namespace

// %3 is filled from kHighLatencyMs, so the threshold in the text always matches the constant. Both
// occurrences of %2 take the same timerMs.
QString LatencyAdviceText(int usbTty, int timerMs) {
    const QString tty = QStringLiteral("ttyUSB%1").arg(usbTty);
    return QCoreApplication::translate(
               "RecordStatsTexts",
               "USB转换器 %1 的延迟定时器为 %2 ms（高于 %3 ms）：每个应答最多多等 %2 ms。%4")
        .arg(tty)
        .arg(timerMs)
        .arg(kHighLatencyMs)
        .arg(LatencyHowToText(tty));
}

// Shares LatencyHowToText with LatencyAdviceText, so both give the same how-to for the same ttyUSB
// number.
QString ListenLatencyText(int usbTty, int timerMs) {
    const QString tty = QStringLiteral("ttyUSB%1").arg(usbTty);
    return QCoreApplication::translate(
               "RecordStatsTexts",
               "USB转换器 %1 的延迟定时器为 %2 ms：监听到的字节最多晚 %2 ms 才到，"
               "应答时间和轮询周期因此只能精确到约 %2 ms。%3")
        .arg(tty)
        .arg(timerMs)
        .arg(LatencyHowToText(tty));
}

}  // namespace tarvo
