#pragma once
// One module of a line as --module and the add and replace commands give
// it: the slave address first, then keys, comma separated:
//   5,firmware=134,channels=6,line=38400:8O1,delay=300
// Lists inside a key are joined with "+" (off=3+5).

#include <string>

#include "LineModule.h"

namespace tarvo::sim {

// `defaults`: what a key left out means (firmware 136, 8 channels, the
// line's default settings, the faults every module of the line has).
// False with the reason in `error`.
bool ParseModuleSpec(const std::string& text, const LineModuleSpec& defaults,
                     const SerialSettings& defaultLine, LineModuleSpec* spec, std::string* error);

// The keys, for --help.
std::string ModuleSpecKeys();

}  // namespace tarvo::sim
