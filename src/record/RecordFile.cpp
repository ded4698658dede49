/*
 * Base of the record files: Open resets the entry count, opens the output and writes the
 * subclass's Head before any Add.
 */
#include "RecordFile.h"

namespace tarvo {

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() = default;

bool RecordFile::Open(const QString& path, FileFailure* failure, const OutputOptions& options) {
    // Reset so a reopened file counts from zero.
    entries_ = 0;
    if (!file_.Open(path, failure, options)) return false;
    if (Write(Head())) return true;
    file_.Commit(failure);  // says why; nothing is put in place
    return false;
}

bool RecordFile::Write(const QByteArray& bytes) {
    return file_.Write(bytes);
}

bool RecordFile::Commit(FileFailure* failure) {
    return file_.Commit(failure);
}

}  // namespace tarvo
