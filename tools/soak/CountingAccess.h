#pragma once
// The register operations of the real master, each counted under the result
// code the master reports for it. The lock is taken here first (the master's
// lock may be entered again by its holder), so the wait for it and the
// transaction itself are timed apart.

#include <string>

#include "TransactionStats.h"
#include "modbus/ModbusMaster.h"

namespace tarvo::soak {

class CountingAccess : public IRegisterAccess {
  public:
    CountingAccess(TModbusMaster* master, TransactionStats* stats)
        : master_(master), stats_(stats) {}

    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override;
    bool Aborted() const override { return master_->Aborted(); }

  private:
    bool Lock();
    const float* Read(int32_t function, ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                      uint16_t start, float* dest);

    TModbusMaster* master_;
    TransactionStats* stats_;
};

}  // namespace tarvo::soak
