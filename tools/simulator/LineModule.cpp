/*
 * Wraps one simulated module with its own fault injector, its number on the line and a silent
 * flag. The constructor marks the module's config as on a line under that number and shifts the
 * fault seed by it. Takes filters requests by silence, line format and address before Answer
 * passes them to the shared request handling.
 */
#include "LineModule.h"

#include "SimulatedLine.h"
#include "SlaveResponder.h"

namespace tarvo::sim {
namespace {

ModuleConfig Numbered(ModuleConfig config, int number) {
    config.onLine = true;
    config.lineNumber = number;
    return config;
}

FaultOptions Seeded(FaultOptions faults, int number) {
    // Each module its own draw of the chance faults, the same in every run.
    faults.seed += static_cast<uint32_t>(number - 1);
    return faults;
}

}  // namespace

LineModule::LineModule(int number, const LineModuleSpec& spec)
    : number_(number),
      module_(Numbered(spec.module, number)),
      faults_(Seeded(spec.faults, number)),
      silent_(spec.silent) {}

bool LineModule::Takes(const SlaveRequest& request, const SerialSettings& sent) const {
    SerialSettings own;
    // A module whose rows give no readable line settings takes nothing.
    if (silent_ || !module_.LineSettings(&own) || !SameLineFormat(own, sent)) return false;
    // Address 0 is a broadcast, taken by every module that passed the checks above.
    return request.address == 0 || request.address == module_.Address();
}

SlaveAnswer LineModule::Answer(const SlaveRequest& request, double seconds) {
    return AnswerRequest(module_, faults_, request, seconds);
}

std::string LineModule::Describe() const {
    SerialSettings own;
    const std::string line = module_.LineSettings(&own) ? LineSpecText(own) : "unknown-line";
    return "module " + std::to_string(number_) + " address " + std::to_string(Address()) + " " +
           line + (silent_ ? " silent " : " answering ") + module_.IdentityText();
}

}  // namespace tarvo::sim
