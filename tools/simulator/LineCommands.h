#pragma once
// Changes to a running line, one command a line of text, so that a test or a
// person can act out what happens in a cabinet:
//   silent TARGET      the modules TARGET selects fall silent (wires loose)
//   back TARGET        ... answer again, holding what they held
//   remove TARGET      ... are taken off the line
//   add SPEC           a module joins (SPEC as for --module)
//   add                a module fresh from the factory joins: address 1,
//                      19200 8E1, whatever the line's settings
//   replace SPEC       the modules at SPEC's address give way to that one
//   list               every module on the line
// TARGET is an address (every module there) or #N (module number N). The
// answer is a line per module concerned ("module 3 address 5 ..."), then
// "ok" once the change is in force, or one line "error: REASON".

#include <string>

#include "ModuleBus.h"

namespace tarvo::sim {

class LineCommands {
  public:
    // `defaults` and `defaultLine`: what a SPEC leaves out, as for --module.
    LineCommands(ModuleBus* bus, const LineModuleSpec& defaults, const SerialSettings& defaultLine)
        : bus_(bus), defaults_(defaults), defaultLine_(defaultLine) {}

    // Carries out `command`; the answer, each line ending in '\n'.
    std::string Run(const std::string& command);

  private:
    std::string Silence(const std::string& target);
    std::string Revive(const std::string& target);
    std::string SetSilent(const std::string& target, bool silent);
    std::string Remove(const std::string& target);
    std::string Add(const std::string& spec);
    std::string AddFromFactory();
    std::string Replace(const std::string& spec);
    std::string List() const;

    ModuleBus* bus_;
    LineModuleSpec defaults_;
    SerialSettings defaultLine_;
};

}  // namespace tarvo::sim
