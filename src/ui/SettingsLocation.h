#pragma once
// Where the settings file lives. Beside the executable, named like it with
// ".ini" ("tarvo-max.ini"), when the user may write there; otherwise, since an
// installed program's folder is normally read-only on Linux, in the user's
// configuration folder: $XDG_CONFIG_HOME/tarvo-max/tarvo-max.ini, or
// ~/.config/tarvo-max/tarvo-max.ini when XDG_CONFIG_HOME is not set.
#include <string>

namespace tarvo {

// `executablePath` empty: the running executable.
std::string DefaultSettingsPath(const std::string& executablePath = {});

}  // namespace tarvo
