#pragma once
// The batch record's two files, written alike by both fronts: the CSV under
// the name given and the HTML page beside it (FILE.csv -> FILE.html), each
// written whole (WriteWholeFile), so a failure leaves no half file.

#include <QString>

#include "files/FileFailure.h"
#include "module/BatchRecord.h"

namespace tarvo {

// The page's name beside `csvPath`: its ".csv" (any case) replaced by
// ".html", else ".html" appended.
QString BatchHtmlPath(const QString& csvPath);

// Writes both files. False when either failed, with the file that failed in
// `failedPath` and why in `failure` (both may be null); the CSV is written
// first, so a failed page leaves the CSV in place.
bool WriteBatchRecord(const QString& csvPath, const BatchRecord& record, QString* failedPath,
                      FileFailure* failure);

// The SHA-256 of the file at `path` in lower-case hex; empty when it cannot
// be read.
std::string FileSha256(const QString& path);

}  // namespace tarvo
