/*
 * Writes the transaction record as CSV: a byte-order mark and the header line first, then one row
 * per entry with each field passed through CsvField.
 */
#include "RecordCsvFile.h"

#include <QStringList>

#include "measurement/CsvText.h"
#include "texts/RecordTexts.h"

namespace tarvo {
namespace {

// Joins the CsvField forms of the fields with commas and ends the line with CRLF.
QByteArray CsvLine(const QStringList& fields) {
    std::string line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += CsvField(fields[i].toStdString());
    }
    line += "\r\n";
    return QByteArray::fromStdString(line);
}

}  // namespace

QByteArray RecordCsvFile::Head() const {
    return QByteArray(kUtf8Bom) + CsvLine(RecordCsvHeader());
}

bool RecordCsvFile::Add(const TransactionRecord& record, const std::vector<DecodedValue>& decoded,
                        const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
    if (!Write(CsvLine(RecordCsvFields(record, decoded, request, reply)))) return false;
    // Counted only after the row was written.
    ++entries_;
    return true;
}

}  // namespace tarvo
