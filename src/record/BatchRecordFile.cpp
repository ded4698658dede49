#include "BatchRecordFile.h"

#include <QCryptographicHash>
#include <QFile>

#include "files/WholeFile.h"
#include "texts/BatchRecordHtml.h"

namespace tarvo {

QString BatchHtmlPath(const QString& csvPath) {
    if (csvPath.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return csvPath.chopped(4) + QLatin1String(".html");
    return csvPath + QLatin1String(".html");
}

bool WriteBatchRecord(const QString& csvPath, const BatchRecord& record, QString* failedPath,
                      FileFailure* failure) {
    const std::pair<QString, std::string> files[] = {
        {csvPath, BatchRecordCsv(record)}, {BatchHtmlPath(csvPath), BatchRecordHtml(record)}};
    for (const auto& [path, text] : files) {
        if (WriteWholeFile(path, QByteArray::fromStdString(text), failure)) continue;
        if (failedPath) *failedPath = path;
        return false;
    }
    return true;
}

std::string FileSha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    return hash.result().toHex().toStdString();
}

}  // namespace tarvo
