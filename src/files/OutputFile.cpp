#include "OutputFile.h"

#include <unistd.h>

#include <QSaveFile>
#include <cerrno>

namespace tarvo {

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() {
    Drop();
}

void OutputFile::Drop() {
    if (file_) file_->cancelWriting();
    file_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    open_ = false;
}

bool OutputFile::Open(const QString& path, FileFailure* failure, const OutputOptions& options) {
    Drop();
    failure_ = {};
    switch (TargetKindOf(path, failure)) {
        case TargetKind::Refused:
            return false;
        case TargetKind::Stream:
            fd_ = OpenStream(path, options.keepWaiting, failure);
            open_ = fd_ >= 0;
            return open_;
        case TargetKind::File:
            break;
    }
    file_ = std::make_unique<QSaveFile>(path);
    file_->setDirectWriteFallback(options.inPlaceFallback);
    if (!file_->open(QIODevice::WriteOnly)) {
        NoteFileFailure(failure, FileStep::Create, *file_);
        file_.reset();
        return false;
    }
    open_ = true;
    return true;
}

bool OutputFile::Write(const QByteArray& bytes) {
    if (!open_ || failure_.step != FileStep::None) return false;
    if (fd_ >= 0) return WriteStream(fd_, bytes.constData(), size_t(bytes.size()), &failure_);
    if (file_->write(bytes) != bytes.size())
        return NoteFileFailure(&failure_, FileStep::Write, *file_);
    return true;
}

bool OutputFile::Commit(FileFailure* failure) {
    if (!open_) {
        if (failure) failure->step = FileStep::Create;
        return false;
    }
    bool done = failure_.step == FileStep::None;
    if (fd_ >= 0) {
        // A device may report a failed write only when it is closed.
        if (::close(fd_) != 0 && done) done = NoteSystemFailure(&failure_, FileStep::Write, errno);
        fd_ = -1;
    } else if (done) {
        // Qt buffers the writes: a full disk may show only at flush(), and
        // some Qt versions let commit() succeed after a failed flush, so both
        // are checked before the rename.
        if (!file_->flush())
            done = NoteFileFailure(&failure_, FileStep::Write, *file_);
        else if (!file_->commit())
            done = NoteFileFailure(&failure_, FileStep::Save, *file_);
    }
    if (!done && failure) *failure = failure_;
    Drop();
    return done;
}

}  // namespace tarvo
