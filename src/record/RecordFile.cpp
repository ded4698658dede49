#include "RecordFile.h"

#include <QSaveFile>

namespace tarvo {

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() = default;

bool RecordFile::Open(const QString& path, FileFailure* failure) {
    file_ = std::make_unique<QSaveFile>(path);
    failed_ = false;
    entries_ = 0;
    if (!file_->open(QIODevice::WriteOnly)) {
        NoteFileFailure(failure, FileStep::Create, *file_);
        file_.reset();
        return false;
    }
    return Write(Head());
}

bool RecordFile::Write(const QByteArray& bytes) {
    if (!file_ || failed_) return false;
    failed_ = file_->write(bytes) != bytes.size();
    return !failed_;
}

bool RecordFile::Commit(FileFailure* failure) {
    if (!file_) {
        if (failure) failure->step = FileStep::Create;
        return false;
    }
    // Qt buffers the writes: a full disk may show only at flush().
    if (failed_ || !file_->flush()) {
        NoteFileFailure(failure, FileStep::Write, *file_);
        file_->cancelWriting();
        file_.reset();
        return false;
    }
    const bool committed = file_->commit();
    if (!committed) NoteFileFailure(failure, FileStep::Save, *file_);
    file_.reset();
    return committed;
}

}  // namespace tarvo
