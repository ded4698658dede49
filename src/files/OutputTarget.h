#pragma once
// What a name given to write to stands for, and writing to a name that is a
// stream. A regular file (or a name not taken yet) is written whole: into a
// temporary beside it, renamed over the name once complete. A named pipe or
// a character device already there (a capture read live through a FIFO,
// /dev/null, a terminal) is written directly, as it goes: a rename would
// replace it with a plain file and its reader would get nothing. Anything
// else (a socket, a block device, a folder) is refused.

#include <QString>
#include <functional>

#include "files/FileFailure.h"

namespace tarvo {

enum class TargetKind {
    File,     // a regular file, or no file yet
    Stream,   // a named pipe or a character device
    Refused,  // the failure says what it is
};

// Judged on what the name points to (a link is followed). Refused: why in
// `failure` (may be null), FileStep::Refused.
TargetKind TargetKindOf(const QString& path, FileFailure* failure);

// Asked about every 50 ms while a named pipe has no reader yet: true to go
// on waiting. Null: a pipe without a reader is a failure at once.
using KeepWaiting = std::function<bool()>;

// Opens the stream `path` for writing (blocking writes): a descriptor, or -1
// with why in `failure`.
int OpenStream(const QString& path, const KeepWaiting& keepWaiting, FileFailure* failure);

// Writes all of `bytes` to the stream `fd`; false with why in `failure`
// (a full device, a reader gone).
bool WriteStream(int fd, const char* bytes, size_t size, FileFailure* failure);

}  // namespace tarvo
