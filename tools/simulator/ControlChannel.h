#pragma once
// Where the line's commands come from (LineCommands): standard input, or a
// named pipe that anyone may write to (echo 'silent 5' > PIPE). Answers go
// to standard output, flushed at once, after the command is in force.

#include <cstdio>
#include <string>

#include "LineCommands.h"

namespace tarvo::sim {

class ControlChannel {
  public:
    // Not owned.
    ControlChannel(LineCommands* commands, FILE* answers)
        : commands_(commands), answers_(answers) {}
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // "-": standard input. Anything else: a named pipe, made when missing
    // (and then removed at the end). False with the reason in `error`.
    bool Open(const std::string& path, std::string* error);
    // The descriptor to watch; -1 once standard input has ended.
    int Fd() const { return fd_; }
    // Reads what has come and carries out each whole line.
    void OnReadable();

  private:
    void Close();

    LineCommands* commands_;
    FILE* answers_;
    int fd_ = -1;
    bool ownsFd_ = false;
    std::string madePipe_;  // the pipe this made, removed at the end
    std::string pending_;   // received, no line end yet
};

}  // namespace tarvo::sim
