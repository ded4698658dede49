#pragma once
// RunnerCancel: whether the user cancelled the operation under way, for the
// steps of a calibration point that run as operations of their own but
// share one register access. It reports nowhere: each step's runner shows
// its own title.
#include <string>

#include "module/OperationContext.h"

namespace tarvo {

class OperationRunner;

class RunnerCancel final : public IOperationContext {
  public:
    explicit RunnerCancel(const OperationRunner* runner) : runner_(runner) {}

    void Report(const OperationProgress&) override {}
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override;

  private:
    const OperationRunner* runner_;
};

}  // namespace tarvo
