/*
 * Writes a batch record as a CSV file with an HTML page beside it, merging first with a record
 * already stored under the CSV name. WriteBatchRecord reads a regular file there and refuses to
 * touch it if it does not parse or holds another kind. Otherwise it puts the old rows first and
 * keeps the old start time. It then renders both texts from the merged record and writes them in
 * order. BatchWriteProblemText turns the result into a message, and FileSha256 hashes a file.
 */
#include "BatchRecordFile.h"

#include <QCryptographicHash>
#include <QFile>

#include "files/OutputTarget.h"
#include "files/WholeFile.h"
#include "texts/BatchRecordHtml.h"
#include "texts/FailureTexts.h"
#include "texts/Sentence.h"

namespace tarvo {

QString BatchHtmlPath(const QString& csvPath) {
    // chopped(4) drops the matched suffix whatever its case: "Run.CSV" becomes "Run.html", while
    // "run.txt" becomes "run.txt.html".
    if (csvPath.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return csvPath.chopped(4) + QLatin1String(".html");
    return csvPath + QLatin1String(".html");
}

BatchWrite WriteBatchRecord(const QString& csvPath, const BatchRecord& record, QString* failedPath,
                            FileFailure* failure) {
    // Set to the CSV path first, so a failure while reading the old record names that file.
    if (failedPath) *failedPath = csvPath;
    BatchRecord whole = record;
    QFile kept(csvPath);
    // Only a regular file can hold an earlier run's rows; a named pipe or a
    // device is written to, never read first (reading a pipe would wait for
    // a writer that never comes).
    if (kept.exists() && TargetKindOf(csvPath, nullptr) == TargetKind::File) {
        if (!kept.open(QIODevice::ReadOnly))
            return NoteFileFailure(failure, FileStep::Open, kept), BatchWrite::FileFailed;
        BatchRecord before;
        if (!ParseBatchRecordCsv(kept.readAll().toStdString(), &before))
            return BatchWrite::NotARecord;
        // An existing record with no rows sets neither the kind check nor the start time, so the
        // new record is written as given.
        if (!before.rows.empty()) {
            if (before.kind != record.kind) return BatchWrite::OtherKind;
            whole.startedAt = before.startedAt;
            whole.rows.insert(whole.rows.begin(), before.rows.begin(), before.rows.end());
        }
    }
    const std::pair<QString, std::string> files[] = {
        {csvPath, BatchRecordCsv(whole)}, {BatchHtmlPath(csvPath), BatchRecordHtml(whole)}};
    for (const auto& [path, text] : files) {
        if (WriteWholeFile(path, QByteArray::fromStdString(text), failure)) continue;
        if (failedPath) *failedPath = path;
        return BatchWrite::FileFailed;
    }
    return BatchWrite::Written;
}

std::string FileSha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A file that cannot be opened or read yields an empty string rather than the hash of no
    // bytes.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    return hash.result().toHex().toStdString();
}

std::string BatchWriteProblemText(BatchWrite result, const QString& failedPath,
                                  const FileFailure& failure) {
    const std::string path = failedPath.toStdString();
    switch (result) {
        case BatchWrite::Written:
            return {};
        case BatchWrite::NotARecord:
            return Filled(
                Sentence("BatchRecordFile", "%1：已有的文件不是批量记录，未改动；请换一个文件名"),
                {path});
        case BatchWrite::OtherKind:
            return Filled(Sentence("BatchRecordFile",
                                   "%1：已有的批量记录属于另一种操作，未改动；请换一个文件名"),
                          {path});
        case BatchWrite::FileFailed:
            break;
    }
    // Only FileFailed reaches here, so the path is followed by the file failure's own text.
    return path + ": " + FileFailureText(failure);
}

}  // namespace tarvo
