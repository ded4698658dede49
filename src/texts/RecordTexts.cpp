/*
 * Renders a TransactionRecord for display and export: a one-line log entry, CSV header and fields,
 * and the comment attached to a captured frame. Small pieces (function name, outcome, registers,
 * values, times) are built separately and reused by RecordLineText, RecordCsvFields and
 * CaptureCommentText, so a wording changed in one piece shows in every form. Register and value
 * texts come from the DecodedValue list the caller passes, in order; an empty list gives empty
 * text. A negative responseMicros means there is no response time.
 */
#include "RecordTexts.h"

#include <QCoreApplication>
#include <QDateTime>

#include "modbus/MasterTexts.h"

namespace tarvo {
namespace {

// wallMicros is microseconds since the epoch. Integer division to milliseconds drops the
// sub-millisecond part, which DateTimeText adds back. QDateTime built this way is in local time.
QDateTime LocalTime(const TransactionRecord& record) {
    return QDateTime::fromMSecsSinceEpoch(record.wallMicros / 1000);
}

}  // namespace

// Codes listed here get a name. Any other is shown by its decimal number in the function-code
// wording, so 43 reads with "43".
QString FunctionName(uint8_t function) {
    switch (function) {
        case 3:
            return QCoreApplication::translate("RecordTexts", "读保持寄存器");
        case 4:
            return QCoreApplication::translate("RecordTexts", "读输入寄存器");
        case 6:
            return QCoreApplication::translate("RecordTexts", "写单个寄存器");
        case 16:
            return QCoreApplication::translate("RecordTexts", "写多个寄存器");
        case 102:
            return QCoreApplication::translate("RecordTexts", "写参数");
        case 103:
            return QCoreApplication::translate("RecordTexts", "读参数");
        default:
            return QCoreApplication::translate("RecordTexts", "功能码%1").arg(function);
    }
}

// Noise is checked before kind, so a noise record reads as noise whatever its kind. Discarded
// records and link events are named by their kind, not by their function code.
QString RecordFunctionText(const TransactionRecord& record) {
    if (record.heard == HeardAs::Noise) return QCoreApplication::translate("RecordTexts", "噪声");
    if (record.kind == RecordKind::Discarded)
        return QCoreApplication::translate("RecordTexts", "丢弃");
    if (record.kind == RecordKind::LinkEvent)
        return QCoreApplication::translate("RecordTexts", "链路");
    return FunctionName(record.function);
}

// OutcomeText appends this name after the code and trims the result, so the empty name for codes
// outside 1 to 4 leaves no trailing space.
QString ExceptionName(uint8_t code) {
    // The module's own words for the codes it sends; the standard's for 1.
    if (code >= 2 && code <= 4) return QString::fromStdString(ResultText(code));
    if (code == 1) return QCoreApplication::translate("RecordTexts", "非法功能");
    return {};
}

// The PortOpened wording depends on the link. RTU over TCP names the gateway serial port's rate
// from baudRate, Modbus TCP gives no rate, and any other link reads as a serial port.
QString LinkEventText(const TransactionRecord& record) {
    switch (record.event) {
        case LinkEvent::PortOpened:
            if (record.link == RecordLink::RtuTcp)
                return QCoreApplication::translate("RecordTexts",
                                                   "连接网关（RTU over TCP，网关串口 %1 bps）")
                    .arg(record.baudRate);
            if (record.link == RecordLink::ModbusTcp)
                return QCoreApplication::translate("RecordTexts", "连接网关（Modbus TCP）");
            return QCoreApplication::translate("RecordTexts", "打开串口 %1 bps")
                .arg(record.baudRate);
        // Every link other than Serial closes as a gateway disconnection.
        case LinkEvent::PortClosed:
            if (record.link != RecordLink::Serial)
                return QCoreApplication::translate("RecordTexts", "断开网关连接");
            return QCoreApplication::translate("RecordTexts", "关闭串口");
        case LinkEvent::LinkLost:
            return QCoreApplication::translate("RecordTexts", "通讯中断");
        case LinkEvent::LinkBack:
            return QCoreApplication::translate("RecordTexts", "通讯恢复");
        case LinkEvent::PortVanished:
            return QCoreApplication::translate("RecordTexts", "端口已断开");
        case LinkEvent::PortReturned:
            return QCoreApplication::translate("RecordTexts", "端口已恢复");
        case LinkEvent::Reconnecting:
            return QCoreApplication::translate("RecordTexts", "网络连接中断，正在重连");
        case LinkEvent::Reconnected:
            return QCoreApplication::translate("RecordTexts", "网络已重连");
        case LinkEvent::Renewed:
            return QCoreApplication::translate("RecordTexts",
                                               "重新建立网关连接（未应答的请求的应答不会再到达）");
        case LinkEvent::ListenStarted:
            return QCoreApplication::translate("RecordTexts", "开始监听 %1 bps")
                .arg(record.baudRate);
        case LinkEvent::ListenStopped:
            return QCoreApplication::translate("RecordTexts", "停止监听");
        case LinkEvent::None:
            break;
    }
    // None, and any event not listed, gives empty text.
    return {};
}

QString OutcomeText(const TransactionRecord& record) {
    switch (OutcomeOf(record)) {
        case RecordOutcome::Ok:
            return QCoreApplication::translate("RecordTexts", "成功");
        case RecordOutcome::Timeout:
            return QCoreApplication::translate("RecordTexts", "超时");
        case RecordOutcome::CrcError:
            return QCoreApplication::translate("RecordTexts", "校验错误");
        case RecordOutcome::FrameError:
            return QCoreApplication::translate("RecordTexts", "帧错误");
        case RecordOutcome::Exception:
            // Code 2 gives the code plus ResultText(2); for code 9 the name is empty and trimmed()
            // removes the space left after the number.
            return (QCoreApplication::translate("RecordTexts", "异常码%1").arg(record.exception) +
                    ' ' + ExceptionName(record.exception))
                .trimmed();
        case RecordOutcome::LateDiscarded:
            return QCoreApplication::translate("RecordTexts", "迟到丢弃");
        case RecordOutcome::Cancelled:
            return QCoreApplication::translate("RecordTexts", "已取消");
        case RecordOutcome::Ended:
            return QCoreApplication::translate("RecordTexts", "结束时中断");
        case RecordOutcome::LinkClosed:
            return QCoreApplication::translate("RecordTexts", "连接已断开");
        case RecordOutcome::GatewayNoPath:
            return QCoreApplication::translate("RecordTexts", "网关无法转发请求（0x0A）");
        case RecordOutcome::GatewayNoAnswer:
            return QCoreApplication::translate("RecordTexts", "网关后的仪表无应答（0x0B）");
        case RecordOutcome::NoReply:
            return QCoreApplication::translate("RecordTexts", "无应答");
        case RecordOutcome::NoRequest:
            // A reply heard without its request can still carry an exception code, and 0 means
            // none.
            return record.exception != 0
                       ? QCoreApplication::translate("RecordTexts", "无请求 异常码%1")
                             .arg(record.exception)
                       : QCoreApplication::translate("RecordTexts", "无请求");
        case RecordOutcome::Noise:
            // Noise has no function or registers, so its length in bytes, taken from replyLength,
            // describes it.
            return QCoreApplication::translate("RecordTexts", "%1字节").arg(record.replyLength);
        case RecordOutcome::Event:
            return LinkEventText(record);
        case RecordOutcome::Other:
            break;
    }
    // Other, and any outcome not listed, falls back to the raw result code.
    return QCoreApplication::translate("RecordTexts", "错误代码%1").arg(record.result);
}

// A row label is page/code, plus a space and the name when there is one; page "P1" and code "b3"
// with no name give "P1/b3". Measurements show only the code, registers with a fixed role get a
// fixed wording, and a plain register shows its number.
QString DecodedLabel(const DecodedValue& v) {
    const QString code = QString::fromStdString(v.code);
    const QString name = QString::fromStdString(v.name);
    const QString row =
        QString::fromStdString(v.page) + '/' + code + (name.isEmpty() ? QString() : ' ' + name);
    switch (v.meaning) {
        case RegisterMeaning::Parameter:
            return row;
        case RegisterMeaning::StatusWord:
            return row + ' ' + QCoreApplication::translate("RecordTexts", "状态字");
        case RegisterMeaning::Measurement:
            return code;
        case RegisterMeaning::Key:
            return QCoreApplication::translate("RecordTexts", "密码寄存器");
        case RegisterMeaning::StatusKey:
            return QCoreApplication::translate("RecordTexts", "密码寄存器（状态查询）");
        case RegisterMeaning::Identity:
            return QCoreApplication::translate("RecordTexts", "识别文本");
        case RegisterMeaning::Register:
            break;
    }
    return QCoreApplication::translate("RecordTexts", "寄存器%1").arg(v.reg);
}

// With several values the text is first … last, followed by the count; three parameters P1/a to
// P1/c read "P1/a … P1/c（3个）".
QString RegistersText(const std::vector<DecodedValue>& decoded) {
    if (decoded.empty()) return {};
    const QString first = DecodedLabel(decoded.front());
    const QString last = DecodedLabel(decoded.back());
    // The identity's registers read as one text.
    if (decoded.size() == 1 || first == last) return first;
    return QCoreApplication::translate("RecordTexts", "%1 … %2（%3个）")
        .arg(first, last)
        .arg(decoded.size());
}

// Only entries with hasValue add text; the others are skipped without a placeholder, so there can
// be fewer texts than registers.
QString ValuesText(const std::vector<DecodedValue>& decoded) {
    QStringList texts;
    for (const DecodedValue& v : decoded)
        if (v.hasValue) texts << QString::fromStdString(v.text);
    // The identity text reads as one text across its registers.
    if (!decoded.empty() && decoded.front().meaning == RegisterMeaning::Identity)
        return texts.join(QString());
    // All other values are separated by single spaces.
    return texts.join(' ');
}

// Converts microseconds to ms with one decimal: 12345 µs reads "12.3".
QString ResponseText(const TransactionRecord& record) {
    if (record.responseMicros < 0) return {};
    return QString::number(record.responseMicros / 1000.0, 'f', 1);
}

QString ClockText(const TransactionRecord& record) {
    return LocalTime(record).toString(QStringLiteral("HH:mm:ss.zzz"));
}

// The remainder is kept within 0..999999 even for a negative value and padded to six digits;
// wallMicros 5000123 gives "000123" after the seconds.
QString DateTimeText(const TransactionRecord& record) {
    const int micros = static_cast<int>(((record.wallMicros % 1000000) + 1000000) % 1000000);
    return LocalTime(record).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")) +
           QStringLiteral("%1").arg(micros, 6, 10, QLatin1Char('0'));
}

// A link event ends early with its event text. Only a transaction adds its slave, registers and
// values; any other kind goes straight to the outcome. The response time and retries are appended
// only when present (time ≥ 0, retries > 0).
QString RecordLineText(const TransactionRecord& record, const std::vector<DecodedValue>& decoded) {
    QString line = ClockText(record) + ' ' + RecordFunctionText(record);
    if (record.kind == RecordKind::LinkEvent) return line + ' ' + LinkEventText(record);
    if (record.kind == RecordKind::Transaction) {
        line += ' ' + QCoreApplication::translate("RecordTexts", "从站%1").arg(record.slave) + ' ' +
                RegistersText(decoded);
        const QString values = ValuesText(decoded);
        if (!values.isEmpty()) line += QStringLiteral(" = ") + values;
    }
    line += ' ' + OutcomeText(record);
    if (record.responseMicros >= 0) line += QStringLiteral(" %1 ms").arg(ResponseText(record));
    if (record.retries > 0)
        line += ' ' + QCoreApplication::translate("RecordTexts", "重试%1次").arg(record.retries);
    return line;
}

// Each byte becomes two upper-case hex digits, separated by single spaces: {0x01, 0x0A} gives "01
// 0A". An empty input gives empty text.
QString HexText(const std::vector<uint8_t>& bytes) {
    QString text;
    for (uint8_t b : bytes) {
        if (!text.isEmpty()) text += ' ';
        text += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

// The sixteen columns are in the same order as the sixteen fields of RecordCsvFields.
QStringList RecordCsvHeader() {
    return {QCoreApplication::translate("RecordTexts", "序号"),
            QCoreApplication::translate("RecordTexts", "时间"),
            QCoreApplication::translate("RecordTexts", "单调时间(us)"),
            QCoreApplication::translate("RecordTexts", "从站"),
            QCoreApplication::translate("RecordTexts", "功能"),
            QCoreApplication::translate("RecordTexts", "功能码"),
            QCoreApplication::translate("RecordTexts", "寄存器"),
            QCoreApplication::translate("RecordTexts", "数量"),
            QCoreApplication::translate("RecordTexts", "参数"),
            QCoreApplication::translate("RecordTexts", "数值"),
            QCoreApplication::translate("RecordTexts", "应答时间(ms)"),
            QCoreApplication::translate("RecordTexts", "重试次数"),
            QCoreApplication::translate("RecordTexts", "结果"),
            QCoreApplication::translate("RecordTexts", "轮询"),
            QCoreApplication::translate("RecordTexts", "请求"),
            QCoreApplication::translate("RecordTexts", "应答")};
}

QStringList RecordCsvFields(const TransactionRecord& record,
                            const std::vector<DecodedValue>& decoded,
                            const std::vector<uint8_t>& request,
                            const std::vector<uint8_t>& reply) {
    // Slave, function code, start and count are filled only for a transaction; other kinds leave
    // those cells empty. Retries are filled only for a transaction whose heard value is NotHeard.
    const bool transaction = record.kind == RecordKind::Transaction;
    return {QString::number(record.sequence),
            DateTimeText(record),
            QString::number(record.monoMicros),
            transaction ? QString::number(record.slave) : QString(),
            RecordFunctionText(record),
            transaction ? QString::number(record.function) : QString(),
            transaction ? QString::number(record.start) : QString(),
            transaction ? QString::number(record.count) : QString(),
            RegistersText(decoded),
            ValuesText(decoded),
            ResponseText(record),
            transaction && record.heard == HeardAs::NotHeard ? QString::number(record.retries)
                                                             : QString(),
            OutcomeText(record),
            record.background ? QCoreApplication::translate("RecordTexts", "是")
                              : QCoreApplication::translate("RecordTexts", "否"),
            HexText(request),
            HexText(reply)};
}

// Names how a heard frame was paired. NotHeard, and any value not listed, gives empty text.
QString PairingText(const TransactionRecord& record) {
    switch (record.heard) {
        case HeardAs::Exchange:
            return QCoreApplication::translate("RecordTexts", "已配对");
        case HeardAs::RequestOnly:
            return QCoreApplication::translate("RecordTexts", "无应答");
        case HeardAs::ReplyOnly:
            return QCoreApplication::translate("RecordTexts", "无请求");
        case HeardAs::Noise:
            return QCoreApplication::translate("RecordTexts", "噪声");
        case HeardAs::NotHeard:
            break;
    }
    return {};
}

namespace {

// A heard packet's comment after its function and CRC: what it was and what
// it paired with, and for a reply its response time and the result.
QString HeardCommentText(const TransactionRecord& record, bool request) {
    const QString direction = request ? QCoreApplication::translate("RecordTexts", "请求")
                                      : QCoreApplication::translate("RecordTexts", "应答");
    QString text = QCoreApplication::translate("RecordTexts", "；监听到的%1，%2")
                       .arg(direction, PairingText(record));
    // Only a reply carries a response time and the outcome; a request says just its direction and
    // pairing.
    if (!request && record.responseMicros >= 0)
        text += QCoreApplication::translate("RecordTexts", "；应答时间 %1 ms")
                    .arg(ResponseText(record));
    if (!request)
        text += QCoreApplication::translate("RecordTexts", "；%1").arg(OutcomeText(record));
    return text;
}

}  // namespace

// Chooses RTU wording with the CRC verdict, or Modbus TCP wording without it. A discarded frame
// carries only its outcome and CRC. After the function name come a masked request's note, then
// either HeardCommentText for a heard frame, or the retries, and for a reply also its response
// time and outcome.
QString CaptureCommentText(const TransactionRecord& record, bool request, bool crcOk) {
    // A Modbus TCP frame carries no CRC: the one the record's frame has was
    // computed here, and says nothing of the wire. A reply cut by the end of
    // the run was never whole.
    const bool crc =
        record.link != RecordLink::ModbusTcp && OutcomeOf(record) != RecordOutcome::Ended;
    // crcOk is the caller's verdict on the frame. It is shown only when crc is true.
    const QString crcText = crcOk ? QCoreApplication::translate("RecordTexts", "正确")
                                  : QCoreApplication::translate("RecordTexts", "错误");
    if (record.kind == RecordKind::Discarded)
        return crc ? QCoreApplication::translate("RecordTexts", "%1；CRC %2")
                         .arg(OutcomeText(record), crcText)
                   : OutcomeText(record);
    // The function code is shown as two lower-case hex digits: 3 gives "0x03".
    const QString function = QStringLiteral("0x%1").arg(record.function, 2, 16, QLatin1Char('0'));
    QString text = crc ? QCoreApplication::translate("RecordTexts", "RTU 功能码 %1 %2；CRC %3")
                             .arg(function, FunctionName(record.function), crcText)
                       : QCoreApplication::translate("RecordTexts", "Modbus TCP 功能码 %1 %2")
                             .arg(function, FunctionName(record.function));
    // Only a request can get the masking note; a reply's comment never says it.
    if (request && record.masked)
        text += QCoreApplication::translate("RecordTexts",
                                            "；访问密码已隐去（值字节置零，CRC按置零后的帧重算）");
    if (record.heard != HeardAs::NotHeard) return text + HeardCommentText(record, request);
    if (request)
        return text +
               QCoreApplication::translate("RecordTexts", "；重试 %1 次").arg(record.retries);
    // For a reply that was not heard: the response time, then the retry count and the outcome.
    text +=
        QCoreApplication::translate("RecordTexts", "；应答时间 %1 ms").arg(ResponseText(record));
    return text + QCoreApplication::translate("RecordTexts", "；重试 %1 次；%2")
                      .arg(record.retries)
                      .arg(OutcomeText(record));
}

}  // namespace tarvo
