/*
 * Builds one calibration point's shared state, each member wired to those declared before it.
 */
#include "CaliRun.h"

#include "modbus/ModbusMaster.h"

namespace tarvo {

// Members initialise in declaration order: access needs cancel, session needs access and &cleanup.
CaliRun::CaliRun(TModbusMaster& master, ICaller* caller, uint8_t slave, int32_t code,
                 const OperationRunner* runner)
    : cancel(runner),
      access(master, cancel),
      cleanup(master),
      session(access, caller, slave, code, &cleanup) {}

}  // namespace tarvo
