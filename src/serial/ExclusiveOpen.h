#pragma once
// Opening a tty so that no second program can use the line at the same time.

#include <string>

#include "SerialPort.h"

namespace tarvo {

// Whether a port is opened for reading and writing, or (a line monitor's)
// for reading only.
enum class PortAccess { ReadWrite, ReadOnly };

// Opens `device` non-blocking, without making it the controlling terminal,
// with an advisory lock (flock) and exclusive mode (TIOCEXCL). Root bypasses
// TIOCEXCL, hence the lock as well. Returns the descriptor, or -1 with the
// reason in `error` (missing device, permission, port held elsewhere).
int OpenExclusive(const std::string& device, std::string* error,
                  PortAccess access = PortAccess::ReadWrite);

// OpenExclusive on `settings.device`, then the line's format set and the
// driver asked to hand received bytes over at once (a USB converter would
// otherwise hold them for its latency timer, 16 ms by default). The
// descriptor, or -1 with the reason in `error`.
int OpenExclusiveLine(const SerialSettings& settings, std::string* error,
                      PortAccess access = PortAccess::ReadWrite);

}  // namespace tarvo
