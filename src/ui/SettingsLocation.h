#pragma once
// Where the settings file lives. An installed program never writes into its
// binary folder (a root-run /usr/local/bin/tarvo-max would otherwise leave
// its settings there): only a "portable" copy — one run from its build folder
// or from a folder it was unpacked into — keeps "tarvo-max.ini" beside the
// executable. Everything else uses $XDG_CONFIG_HOME/tarvo-max/tarvo-max.ini
// (~/.config/tarvo-max/tarvo-max.ini when XDG_CONFIG_HOME is not set).
//
// The rule, first match wins:
//  1. a writable settings file already beside the executable is kept;
//  2. an installed executable (in a system binary folder, or in a prefix's
//     bin/ beside share/applications/<the tool's desktop entry>) uses the
//     configuration folder;
//  3. a writable executable folder (build or unpacked copy) is used;
//  4. otherwise the configuration folder.
#include <string>

namespace tarvo {

// `executablePath` empty: the running executable.
std::string DefaultSettingsPath(const std::string& executablePath = {});

// True when the executable lies where an installation puts it (rule 2).
bool IsInstalledExecutable(const std::string& executablePath);

}  // namespace tarvo
