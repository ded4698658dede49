#pragma once
// Opening a tty so that no second program can use the line at the same time.

#include <string>

namespace tarvo {

// Opens `device` non-blocking, without making it the controlling terminal,
// with an advisory lock (flock) and exclusive mode (TIOCEXCL). Root bypasses
// TIOCEXCL, hence the lock as well. Returns the descriptor, or -1 with the
// reason in `error` (missing device, permission, port held elsewhere).
int OpenExclusive(const std::string& device, std::string* error);

}  // namespace tarvo
