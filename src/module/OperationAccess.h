#pragma once
// The register access an operation works through: it forwards to the master
// until the user cancels, and from then on fails every transaction at once
// without sending it (nothing more goes on the line but the clean-up the
// operation sends through the master itself). With `stopAtTimeout` it also
// fails every transaction after the first one that got no reply, so an
// operation over a silent module ends after one time-out instead of one per
// remaining transaction.
#include <atomic>
#include <cstdint>

#include "OperationContext.h"
#include "modbus/RegisterAccess.h"

namespace tarvo {

class OperationAccess final : public IRegisterAccess {
  public:
    OperationAccess(IRegisterAccess& inner, const IOperationContext& context,
                    bool stopAtTimeout = false);

    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override;
    bool Aborted() const override;

    // A transaction got no reply (time-out) since this access was made.
    bool TimedOut() const { return timedOut_; }
    // A transaction was refused because the operation was cancelled.
    bool Refused() const { return refused_; }
    // The master's result code of the last transaction that failed;
    // kResultOk (0) while none has.
    int32_t LastFailure() const { return lastFailure_; }

  private:
    using ReadFunction = const float* (IRegisterAccess::*)(ICaller*, uint8_t, int32_t*, uint8_t,
                                                           uint16_t, float*);
    const float* Read(ReadFunction read, ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                      uint16_t start, float* dest);
    // kResultOk while transactions may go on; else the result each gets.
    int32_t Stopped();
    void Note(int32_t resultCode);

    IRegisterAccess& inner_;
    const IOperationContext& context_;
    bool stopAtTimeout_;
    bool timedOut_ = false;
    bool refused_ = false;
    int32_t lastFailure_ = 0;
};

}  // namespace tarvo
