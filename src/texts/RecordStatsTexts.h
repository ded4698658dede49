#pragma once
// The statistics of the transaction record as both fronts say them, and the
// advice about a USB converter's latency timer.

#include <QString>

#include "modbus/RecordStats.h"

namespace tarvo {

// "成功 120，超时 2，校验错误 0，帧错误 0，异常码 1，迟到丢弃 1，已取消 0".
QString OutcomeCountsText(const RecordStats& stats);
// A percentile of the record's response times as every figure shows it, ms:
// one decimal, the 0.1 ms step it lies in; "<0.1" for the first step (a
// reply within 0.1 ms, as a simulated module on a pseudo-terminal gives,
// says no more than that); "-" when none is known.
QString PercentileMsText(double ms);
// "轮询 p50 12.3 / p95 14.0 / p99 15.2 / 最大 20.1 ms（1000次）"; "无" without times.
QString PercentilesText(const RecordStats& stats, RecordClass kind);
// Both, one line: counts; polling; foreground. A line monitor's record:
// counts; the response times of what it heard ("应答 p50 ...").
QString StatsText(const RecordStats& stats);

// Latency timers above this hold every reply noticeably.
constexpr int kHighLatencyMs = 1;
// Said once when a USB converter's latency timer stays above 1 ms: the
// figure, what it costs, and how to set it (now and for good, a udev rule).
QString LatencyAdviceText(int usbTty, int timerMs);
// The same for a line monitor: what the timer blurs of what it times.
QString ListenLatencyText(int usbTty, int timerMs);

}  // namespace tarvo
