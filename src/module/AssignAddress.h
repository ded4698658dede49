#pragma once
// Giving a module on a line its address (通讯地址--ADD, parameter 16): new
// modules all leave the factory at address 1. Before anything is written
// the old address must answer with exactly one module (two at one address
// garble each other's replies) and the target must be free: no module of
// the line's table there and no answer to two tries. After the write the
// module must answer at the target with the identity it had, and the old
// address must be silent. Anything else is refused before the write or
// reported after it with what was written. Used alike by the window and the
// command line.

#include <cstdint>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "module/LineRows.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"

namespace tarvo {

constexpr int32_t kAssignOk = 1;
// Refused before anything was written:
constexpr int32_t kAssignNoModule = -1;     // nothing of this family answers at the old address
constexpr int32_t kAssignCollision = -2;    // replies garbled: two modules at the old address
constexpr int32_t kAssignTargetTaken = -3;  // the target answered, or the table has a module there
constexpr int32_t kAssignNoFreeAddress = -4;  // next-free: every address is taken
constexpr int32_t kAssignSameAddress = -5;    // the target is the old address
// The write itself:
constexpr int32_t kAssignWriteFailed = -6;  // the module refused it or the access code
// Written, but not proven:
constexpr int32_t kAssignSilentAtTarget = -7;   // nothing answers at the target afterwards
constexpr int32_t kAssignOtherAtTarget = -8;    // something else answers at the target
constexpr int32_t kAssignOldStillAnswers = -9;  // the old address still answers
constexpr int32_t kAssignCancelled = -10;       // before the write: nothing written

// The parameter that holds a module's address, and its least access level.
constexpr int32_t kAddressParam = kSlaveAddressRow;

struct AssignRequest {
    uint8_t from = kFactoryAddress;
    uint8_t to = 0;  // 0: the lowest free address other than `from`
    // Addresses of the modules the line is known to hold (a sweep's table):
    // never targets, even when one is silent now.
    std::vector<uint8_t> taken;
    int32_t accessCode = 0;  // level 1 at least
};

struct AssignOutcome {
    int32_t result = 0;
    uint8_t to = 0;          // the target chosen
    bool written = false;    // the address write went out and was answered
    ModuleInfo before;       // at the old address
    ModuleInfo after;        // at the target, after the write
    int32_t lineResult = 0;  // the master's result of the transaction that failed
};

// Runs the assignment through `master`, whose port is open on `line`.
// Polling must not run meanwhile.
AssignOutcome AssignAddress(TModbusMaster& master, ICaller* caller, const BusLine& line,
                            const AssignRequest& request, IOperationContext& context);

}  // namespace tarvo
