#pragma once
// CaliRun: one calibration point from its set-up to its restore, shared by
// the operations of its steps (set-up, each reading, confirmation and end).
#include <cstdint>

#include "CleanupAccess.h"
#include "RunnerCancel.h"
#include "module/CalibrationSession.h"
#include "module/OperationAccess.h"

namespace tarvo {

class OperationRunner;
class TModbusMaster;

struct CaliRun {
    CaliRun(TModbusMaster& master, ICaller* caller, uint8_t slave, int32_t code,
            const OperationRunner* runner);

    RunnerCancel cancel;
    OperationAccess access;
    CleanupAccess cleanup;
    CalibrationSession session;
    CaliOutcome outcome;
    bool readingOk = false;
    float reading = 0.0f;
    bool confirmed = false;
};

}  // namespace tarvo
