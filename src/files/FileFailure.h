#pragma once
// Why a file could not be read or written, as data the fronts word.

#include <string>

class QFileDevice;

namespace tarvo {

enum class FileStep {
    None,
    Open,    // opening a file to read it
    Read,    // reading it
    Create,  // creating the file to write (a temporary beside the target)
    Write,   // writing or flushing it
    Save,    // putting it in place under the target's name
    // The name is no file, named pipe or character device (a socket, a
    // block device, a folder): nothing is written to it. `reason` says what
    // it is.
    Refused,
};

struct FileFailure {
    FileStep step = FileStep::None;
    bool deviceFull = false;  // the disk is full or the device gone
    std::string reason;       // the system's reason otherwise, as Qt gives it

    friend bool operator==(const FileFailure&, const FileFailure&) = default;
};

// Notes in `failure` (may be null) that `step` failed on `file`, with the
// system's reason; gives false, for the caller to return.
bool NoteFileFailure(FileFailure* failure, FileStep step, const QFileDevice& file);
// The same for a system call that failed with `error` (an errno value).
bool NoteSystemFailure(FileFailure* failure, FileStep step, int error);

}  // namespace tarvo
