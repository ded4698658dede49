#pragma once
// One file being written, whatever the name stands for (OutputTarget.h): a
// regular file whole, through a temporary renamed over it by Commit (a full
// disk or a failed write leaves the old file as it was); a named pipe or a
// character device directly, each Write reaching its reader at once; a
// socket or the like refused. The one way every writer of the tool writes
// a file: configuration files, reports, exports, the transaction record's
// CSV and capture, the settings file.

#include <QByteArray>
#include <QString>
#include <memory>

#include "files/FileFailure.h"
#include "files/OutputTarget.h"

class QSaveFile;

namespace tarvo {

struct OutputOptions {
    // A writable file in a folder where no file may be created is rewritten
    // in place (the old contents are then not kept on a failure, but the
    // file can be saved at all).
    bool inPlaceFallback = false;
    // A named pipe without a reader yet (see KeepWaiting).
    KeepWaiting keepWaiting;
};

class OutputFile {
  public:
    OutputFile();
    ~OutputFile();  // a file not committed is dropped, a stream closed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with why in `failure` (may be null); nothing is then written.
    bool Open(const QString& path, FileFailure* failure, const OutputOptions& options = {});
    // False once anything failed (Commit says what); a stream's bytes are
    // written before it returns.
    bool Write(const QByteArray& bytes);
    // A file: put in place under its name; a stream: closed. False (and no
    // file in place) after any failure, with why in `failure`.
    bool Commit(FileFailure* failure);
    bool Streaming() const { return fd_ >= 0; }

  private:
    void Drop();

    std::unique_ptr<QSaveFile> file_;
    int fd_ = -1;
    bool open_ = false;
    FileFailure failure_;
};

}  // namespace tarvo
