#pragma once
// The batch record's two files, written alike by both fronts: the CSV under
// the name given and the HTML page beside it (FILE.csv -> FILE.html), each
// written whole (WriteWholeFile), so a failure leaves no half file. A record
// already under that name gains the new rows after its own (a line given
// its addresses one command after another keeps one record); a file that is
// no batch record, or one of another operation, is left as it is.

#include <QString>
#include <string>

#include "files/FileFailure.h"
#include "module/BatchRecord.h"

namespace tarvo {

// The page's name beside `csvPath`: its ".csv" (any case) replaced by
// ".html", else ".html" appended.
QString BatchHtmlPath(const QString& csvPath);

enum class BatchWrite {
    Written,
    FileFailed,  // a file could not be read or written: `failure`
    NotARecord,  // the CSV is there but no batch record: left as it is
    OtherKind,   // the CSV holds a record of another operation: left as it is
};

// Writes both files, `record`'s rows after those of a record already
// there. The file that failed in `failedPath` and why in `failure` (both
// may be null); the CSV is written first, so a failed page leaves the CSV
// in place.
BatchWrite WriteBatchRecord(const QString& csvPath, const BatchRecord& record, QString* failedPath,
                            FileFailure* failure);

// What went wrong in `result` (WriteBatchRecord's), with the file's name,
// in the language in force; empty when both files were written.
std::string BatchWriteProblemText(BatchWrite result, const QString& failedPath,
                                  const FileFailure& failure);

// The SHA-256 of the file at `path` in lower-case hex; empty when it cannot
// be read.
std::string FileSha256(const QString& path);

}  // namespace tarvo
