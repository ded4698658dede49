#pragma once
// The batch record of a run over several modules (ApplyFileToModules,
// CheckModulesAgainstFile) kept as the run goes: as each module's work ends
// its row is made (BatchRowOfLineModule) and, when asked, its channels are
// read once while it is known to answer (LineModuleAnswers). Stands between
// the run and the front's own progress, which it passes every step on to.
// Used alike by the window and the command line.

#include <string>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/BatchRecord.h"
#include "module/LineApply.h"

namespace tarvo {

class LineRunRecorder final : public ILineProgress {
  public:
    // Reads the channels (`readHealth`) through `master` (port open,
    // polling stopped) with `accessCode`; `next` (may be null) gets every
    // step too.
    LineRunRecorder(BatchKind kind, TModbusMaster& master, ICaller* caller, int32_t accessCode,
                    bool readHealth, ILineProgress* next);

    void ModuleBegins(int index, int count, uint8_t address) override;
    void ModuleEnds(const LineModuleOutcome& outcome) override;

    // The record so far, each row naming `fileName` and its `fileSha256`;
    // the rows' `result` is left to the front's words.
    BatchRecord Record(const std::string& fileName, const std::string& fileSha256) const;

  private:
    BatchRecord record_;
    TModbusMaster& master_;
    ICaller* caller_;
    int32_t accessCode_;
    bool readHealth_;
    ILineProgress* next_;
};

}  // namespace tarvo
