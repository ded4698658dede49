#pragma once
// A caller that asks with limits of its own (a short first-byte window, one
// try) on behalf of another, whose kind (background or not) it keeps.

#include "modbus/MasterSinks.h"

namespace tarvo {

class LimitedCaller final : public ICaller {
  public:
    LimitedCaller(ICaller* inner, RequestLimits limits) : inner_(inner), limits_(limits) {}
    bool IsBackground() const override { return inner_ != nullptr && inner_->IsBackground(); }
    RequestLimits Limits() const override { return limits_; }

  private:
    ICaller* inner_;
    RequestLimits limits_;
};

}  // namespace tarvo
