#pragma once
// Writing a file whole: into a temporary file beside it, renamed over the
// target only when every byte reached the disk. A full disk or a failed write
// leaves the target as it was.

#include <QByteArray>
#include <QString>
#include <string>

namespace tarvo {

// True when written; otherwise false with the reason in `error` (Chinese).
bool WriteWholeFile(const QString& path, const QByteArray& bytes, std::string* error);

}  // namespace tarvo
