#pragma once
// What the window program does before it needs a display: --help and
// --version print and end, and a missing display is said in one line instead
// of Qt's abort with its plug-in message.
#include <optional>

namespace tarvo {

// The one line said when no display can be reached.
inline constexpr const char* kNoDisplayLine = "no display: set DISPLAY or use xvfb-run";

// --help / -h and --version / -v: prints to stdout and gives the exit code
// (0). Nothing: the window starts.
std::optional<int> RunInformationOptions(int argc, char** argv);

// False when the platform Qt would pick needs a display that is not set:
// xcb without DISPLAY, wayland without WAYLAND_DISPLAY, neither set when no
// platform is chosen. Platforms that need none (offscreen, vnc, ...) pass.
bool DisplayConfigured(int argc, char** argv);

// Held while the application object is created: a display that is set but
// cannot be reached makes Qt end the process with a fatal message; this
// turns that into kNoDisplayLine (or Qt's own reason when it was not the
// display) and exit code 1. Qt's other start-up messages are passed on once
// the platform is up.
class PlatformStartGuard {
  public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace tarvo
