#pragma once
// Why a file could not be read or written, as data the fronts word.

#include <string>

namespace tarvo {

enum class FileStep {
    None,
    Open,    // opening a file to read it
    Read,    // reading it
    Create,  // creating the file to write (a temporary beside the target)
    Write,   // writing or flushing it
    Save,    // putting it in place under the target's name
};

struct FileFailure {
    FileStep step = FileStep::None;
    bool deviceFull = false;  // the disk is full or the device gone
    std::string reason;       // the system's reason otherwise, as Qt gives it

    friend bool operator==(const FileFailure&, const FileFailure&) = default;
};

}  // namespace tarvo
