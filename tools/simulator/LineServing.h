#pragma once
// A line of several modules and what runs beside it (the commands that
// change it, another master on it), built from tarvo-sim's options.

#include <cstdio>
#include <optional>
#include <string>

#include "ControlChannel.h"
#include "ForeignMaster.h"
#include "LineCommands.h"
#include "LineResponder.h"
#include "ModuleBus.h"
#include "ServerExtras.h"
#include "SimOptions.h"

namespace tarvo::sim {

class LineServing {
  public:
    // `recorder` (not owned) may be null; `answers`: where commands answer.
    LineServing(const SimOptions& options, RequestRecorder* recorder, FILE* answers);

    // Opens the control channel when one is asked for. False with the
    // reason in `error`.
    bool Open(const SimOptions& options, std::string* error);

    IFrameResponder* Responder() { return &responder_; }
    ServerExtras Extras();
    // A line per module, as the command "list" gives them.
    std::string Modules() const;

  private:
    ModuleBus bus_;
    LineResponder responder_;
    LineCommands commands_;
    ControlChannel control_;
    bool controlled_ = false;
    std::optional<ForeignMaster> foreign_;
};

}  // namespace tarvo::sim
