#pragma once
// Writing a file whole: into a temporary file beside it, renamed over the
// target only when every byte reached the disk. A full disk or a failed write
// leaves the target as it was. A named pipe or a character device is written
// directly and a socket refused (OutputFile.h).

#include <QByteArray>
#include <QString>

#include "files/FileFailure.h"

namespace tarvo {

// True when written; otherwise false with why in `failure` (may be null).
// With `inPlaceFallback`, a writable file in a folder where no file may be
// created is rewritten in place (the old contents are then not kept on a
// failure, but the file can be saved at all).
bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileFailure* failure,
                    bool inPlaceFallback = false);

}  // namespace tarvo
