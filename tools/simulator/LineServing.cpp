/*
 * Builds a simulated line from the options: one bus of modules that the responder, the commands
 * and, when asked for, another master all work on, with a control channel driving the commands.
 */
#include "LineServing.h"

namespace tarvo::sim {

LineServing::LineServing(const SimOptions& options, RequestRecorder* recorder, FILE* answers)
    : responder_(&bus_, recorder),
      commands_(&bus_, LineModuleSpec{ModuleConfig{}, options.faults, false},
                options.LineSettings()),
      control_(&commands_, answers) {
    for (const LineModuleSpec& spec : options.lineModules) bus_.Add(spec);
    if (options.foreignMasterMs > 0)
        foreign_.emplace(options.foreignMasterMs, &bus_, &responder_, options.LineSettings());
}

bool LineServing::Open(const SimOptions& options, std::string* error) {
    // Extras offers the control channel only when Open found a control path, so Open must come
    // before Extras.
    controlled_ = !options.controlPath.empty();
    return !controlled_ || control_.Open(options.controlPath, error);
}

ServerExtras LineServing::Extras() {
    ServerExtras extras;
    if (controlled_) extras.control = &control_;
    if (foreign_) extras.foreign = &*foreign_;
    return extras;
}

std::string LineServing::Modules() const {
    return bus_.Describe();
}

}  // namespace tarvo::sim
