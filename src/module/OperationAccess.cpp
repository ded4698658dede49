/*
 * Wraps an inner IRegisterAccess. Each read or write first asks Stopped whether transactions may
 * go on. It forwards only if so, and records each failure in Note. The flags Note and Stopped set
 * are what TimedOut, Refused and LastFailure report afterwards.
 */
#include "OperationAccess.h"

#include "modbus/Modbus.h"

namespace tarvo {

OperationAccess::OperationAccess(IRegisterAccess& inner, const IOperationContext& context,
                                 bool stopAtTimeout)
    : inner_(inner), context_(context), stopAtTimeout_(stopAtTimeout) {}

int32_t OperationAccess::Stopped() {
    if (context_.Cancelled()) {
        // Every transaction held back by a cancel counts as refused.
        refused_ = true;
        return kResultCancelled;
    }
    // A module that gave no answer is taken to give none to what follows.
    return stopAtTimeout_ && timedOut_ ? kResultTimeout : kResultOk;
}

void OperationAccess::Note(int32_t resultCode) {
    // Only failures are kept, so LastFailure holds the latest nonzero code.
    if (resultCode != kResultOk) lastFailure_ = resultCode;
    if (resultCode == kResultTimeout) timedOut_ = true;
    // A cancel result from the inner access counts as refused only while the context is cancelled
    // too.
    if (IsCancelResult(resultCode) && context_.Cancelled()) refused_ = true;
}

const float* OperationAccess::Read(ReadFunction read, ICaller* caller, uint8_t slave,
                                   int32_t* result, uint8_t n, uint16_t start, float* dest) {
    int32_t code = Stopped();
    const float* out = nullptr;
    if (code == kResultOk) {
        // The call goes through the member pointer to the inner access, whose result code
        // overwrites the one from Stopped.
        out = (inner_.*read)(caller, slave, &code, n, start, dest);
        Note(code);
    }
    // The result pointer is optional; a null pointer simply gets no code.
    if (result) *result = code;
    return out;
}

const float* OperationAccess::ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result,
                                              uint8_t n, uint16_t start, float* dest) {
    return Read(&IRegisterAccess::ReadInputValues, caller, slave, result, n, start, dest);
}

const float* OperationAccess::ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result,
                                              uint8_t n, uint16_t start, float* dest) {
    return Read(&IRegisterAccess::ReadParamValues, caller, slave, result, n, start, dest);
}

int32_t OperationAccess::WriteParamValue(ICaller* caller, uint8_t slave, float value,
                                         uint16_t reg) {
    // Writes report failure as the negated result code, so a held-back write returns -stopped and
    // an inner failure is noted as -r.
    if (const int32_t stopped = Stopped(); stopped != kResultOk) return -stopped;
    const int32_t r = inner_.WriteParamValue(caller, slave, value, reg);
    if (r < 0) Note(-r);
    return r;
}

bool OperationAccess::Aborted() const {
    return inner_.Aborted();
}

}  // namespace tarvo
