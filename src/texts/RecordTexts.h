#pragma once
// How both fronts word the transaction record: function and result names,
// link events, what a transaction's registers are and hold, the one line
// `-v` prints, and the time stamps. The window's table, its CSV and the
// command line's lines say it word for word, so it is said here once.

#include <QString>
#include <QStringList>
#include <vector>

#include "modbus/TransactionRecord.h"
#include "module/TransactionDecoder.h"

namespace tarvo {

// "读输入寄存器", "读参数", "写参数"; other functions by their code.
QString FunctionName(uint8_t function);
// The function of an entry: a transaction's, "丢弃" or "链路".
QString RecordFunctionText(const TransactionRecord& record);
// "成功", "超时", "校验错误", "帧错误", "异常码2 寄存器地址错误", "迟到丢弃",
// "已取消"; a link event's own words.
QString OutcomeText(const TransactionRecord& record);
QString LinkEventText(const TransactionRecord& record);
QString ExceptionName(uint8_t code);

// What the registers are: "输入1/IT 输入信号类型", "通道1", "寄存器9752",
// several as "first … last（N个）".
QString RegistersText(const std::vector<DecodedValue>& decoded);
// Their values as shown: "K型热电偶", several separated by spaces.
QString ValuesText(const std::vector<DecodedValue>& decoded);
QString DecodedLabel(const DecodedValue& value);

// "12.4" (ms, one decimal); empty when not known.
QString ResponseText(const TransactionRecord& record);
// Local wall-clock time: "09:05:02.123" and "2026-03-07 09:05:02.123456".
QString ClockText(const TransactionRecord& record);
QString DateTimeText(const TransactionRecord& record);

// "09:05:02.123 读参数 从站1 输入1/IT 输入信号类型 = K型热电偶 成功 12.4 ms",
// the line `-v` prints.
QString RecordLineText(const TransactionRecord& record, const std::vector<DecodedValue>& decoded);

// "01 67 26 18 00 02 3E 8C".
QString HexText(const std::vector<uint8_t>& bytes);

// The CSV file's column names, and one entry's fields under them (the
// frames empty when the record no longer holds them).
QStringList RecordCsvHeader();
QStringList RecordCsvFields(const TransactionRecord& record,
                            const std::vector<DecodedValue>& decoded,
                            const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply);

// How a line monitor paired what it heard: "已配对", "无应答", "无请求",
// "噪声"; empty for the master's own entries.
QString PairingText(const TransactionRecord& record);

// A capture packet's comment: the RTU function and its CRC (over Modbus TCP
// the function alone: the wire had no CRC), and for the reply the response
// time, the re-sends and the result.
QString CaptureCommentText(const TransactionRecord& record, bool request, bool crcOk);

}  // namespace tarvo
