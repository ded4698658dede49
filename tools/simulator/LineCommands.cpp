/*
 * Turns one text command into a change on the module bus and a text answer. Run splits the verb
 * from the rest at the first space and dispatches through a table of member pointers. Each action
 * asks the bus to select, change, add or remove modules, describes every module concerned and ends
 * with "ok". A failed parse or an empty selection instead returns a single "error:" line.
 */
#include "LineCommands.h"

#include "ModuleSpec.h"
#include "SimulatedLine.h"
#include "module/BusLine.h"

namespace tarvo::sim {
namespace {

constexpr char kOk[] = "ok\n";
constexpr char kCommands[] = "silent, back, remove, add, replace, list";
constexpr char kTarget[] = "an address or #N";
constexpr char kModule[] = "a module (as --module)";

std::string Error(const std::string& reason) {
    return "error: " + reason + "\n";
}

std::string Described(const LineModule& module) {
    return module.Describe() + "\n";
}

std::string NoneAt(const std::string& target) {
    return Error("no module at \"" + target + "\" (an address, or #N for module number N)");
}

}  // namespace

std::string LineCommands::Run(const std::string& command) {
    // Only the first space splits. "add 5 x" gives verb "add" and rest "5 x"; with no space the
    // whole command is the verb and rest is empty.
    const size_t space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : command.substr(space + 1);
    using Action = std::string (LineCommands::*)(const std::string&);
    struct Verb {
        const char* name;
        Action action;
        const char* argument;
    };
    static constexpr Verb kVerbs[] = {{"silent", &LineCommands::Silence, kTarget},
                                      {"back", &LineCommands::Revive, kTarget},
                                      {"remove", &LineCommands::Remove, kTarget},
                                      {"add", &LineCommands::Add, kModule},
                                      {"replace", &LineCommands::Replace, kModule}};
    // "list" and a bare "add" are handled before the table, because the table treats an empty rest
    // as an error.
    if (verb == "list") return rest.empty() ? List() : Error("\"list\" takes no argument");
    if (verb == "add" && rest.empty()) return AddFromFactory();
    for (const Verb& v : kVerbs) {
        if (verb != v.name) continue;
        if (rest.empty()) return Error("\"" + verb + "\" needs " + v.argument);
        // The matching action is called through its member pointer on this object, with the whole
        // rest as its argument.
        return (this->*v.action)(rest);
    }
    return Error("unknown command \"" + verb + "\" (" + kCommands + ")");
}

std::string LineCommands::Silence(const std::string& target) {
    return SetSilent(target, true);
}

std::string LineCommands::Revive(const std::string& target) {
    return SetSilent(target, false);
}

std::string LineCommands::SetSilent(const std::string& target, bool silent) {
    const std::vector<LineModule*> chosen = bus_->Select(target);
    // When nothing is selected, no module changes and only the error line comes back.
    if (chosen.empty()) return NoneAt(target);
    std::string answer;
    for (LineModule* module : chosen) {
        module->SetSilent(silent);
        answer += Described(*module);
    }
    return answer + kOk;
}

std::string LineCommands::Remove(const std::string& target) {
    std::string answer;
    // The modules are described first, while they are still on the bus. If Remove then removes
    // none, these descriptions are dropped and the error is returned instead.
    for (const LineModule* module : bus_->Select(target)) answer += Described(*module);
    if (bus_->Remove(target) == 0) return NoneAt(target);
    return answer + kOk;
}

std::string LineCommands::Add(const std::string& spec) {
    LineModuleSpec parsed;
    std::string error;
    if (!ParseModuleSpec(spec, defaults_, defaultLine_, &parsed, &error)) return Error(error);
    return Described(bus_->Add(parsed)) + kOk;
}

std::string LineCommands::AddFromFactory() {
    LineModuleSpec parsed;
    std::string error;
    const std::string address = std::to_string(kFactoryAddress);
    // The spec is only the factory address, so every other module setting comes from the defaults,
    // and FactoryLine takes the place of defaultLine_.
    if (!ParseModuleSpec(address, defaults_, FactoryLine(), &parsed, &error)) return Error(error);
    return Described(bus_->Add(parsed)) + kOk;
}

std::string LineCommands::Replace(const std::string& spec) {
    LineModuleSpec parsed;
    std::string error;
    if (!ParseModuleSpec(spec, defaults_, defaultLine_, &parsed, &error)) return Error(error);
    // The address to clear is the one the new spec parsed to, so replacing means removing whatever
    // sits at that address.
    const std::string address = std::to_string(parsed.module.slaveAddress);
    // Nothing is added unless at least one module was removed at that address.
    if (bus_->Remove(address) == 0) return NoneAt(address);
    return Described(bus_->Add(parsed)) + kOk;
}

std::string LineCommands::List() const {
    return bus_->Describe() + kOk;
}

}  // namespace tarvo::sim
