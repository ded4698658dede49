#pragma once
// The progress of a run over several modules (applying a file, checking
// against one) as the busy bar shows it: "仪表 3/8（地址5）：" before what the
// module's own procedure says, and the bar filled over all modules, each
// module's share filled by its own steps. Stands between the runner's
// context and the run: the cancel is the runner's.
#include <atomic>

#include "module/LineApply.h"
#include "module/OperationContext.h"

namespace tarvo {

class LineRunProgress final : public IOperationContext, public ILineProgress {
  public:
    explicit LineRunProgress(IOperationContext& runner) : runner_(runner) {}

    void Report(const OperationProgress& progress) override;
    void Report(const std::string& text, int step, int steps) override;
    bool Cancelled() const override { return runner_.Cancelled(); }

    void ModuleBegins(int index, int count, uint8_t address) override;
    void ModuleEnds(const LineModuleOutcome& outcome) override;

  private:
    // The bar's scale per module: fine enough for a page of a few dozen rows.
    static constexpr int kModuleSteps = 100;
    void Push(const OperationProgress* progress, int step, int steps);

    IOperationContext& runner_;
    int index_ = 0;
    int count_ = 0;
    uint8_t address_ = 0;
};

}  // namespace tarvo
