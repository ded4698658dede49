#pragma once
// Moving a module on a line to another rate or parity (通讯波特率--BAVD,
// 校验位--OES) and following it there: the module answers each write at the
// settings it had, then hears only the new ones. Before anything is written
// exactly one module must answer at its address; after, the port is
// reopened at the new settings, the same module (SameModule) must answer
// there and nothing at the old settings. The other modules of the line keep
// their settings: those still answering at the old ones are named, since
// the port can no longer reach both. Used alike by the window and the
// command line, next to AssignAddress.

#include <cstdint>
#include <optional>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"

namespace tarvo {

constexpr int32_t kLineChangeOk = 1;
// Refused before anything was written:
constexpr int32_t kLineChangeNoModule = -1;    // nothing of this family answers at the address
constexpr int32_t kLineChangeCollision = -2;   // replies garbled: two modules at the address
constexpr int32_t kLineChangeNoSuchRate = -3;  // the module has no such rate option
constexpr int32_t kLineChangeGateway = -4;     // the gateway's own serial line cannot follow
constexpr int32_t kLineChangeUnchanged = -5;   // the settings asked for are the line's now
constexpr int32_t kLineChangeCancelled = -6;   // before the first write: nothing written
// A write failed (`written` says how many went before it):
constexpr int32_t kLineChangeWriteFailed = -7;
// Written, but not proven:
constexpr int32_t kLineChangeReopenFailed = -8;      // the port would not open at the new settings
constexpr int32_t kLineChangeSilentAtNew = -9;       // nothing answers at the new settings
constexpr int32_t kLineChangeOtherAtNew = -10;       // something else answers there
constexpr int32_t kLineChangeOldStillAnswers = -11;  // the address still answers at the old ones

struct LineChangeRequest {
    uint8_t address = kFactoryAddress;
    uint32_t rate = 0;             // 0: the rate stays
    std::optional<Parity> parity;  // none: the parity stays
    // The other modules the line is known to hold (a sweep's table): after
    // the move, those still answering at the old settings are named.
    std::vector<uint8_t> others;
    int32_t accessCode = 0;  // level 3 at least (the communication rows)
};

struct LineChangeOutcome {
    int32_t result = 0;
    int written = 0;                   // rows written and answered (parity, then rate)
    BusLine newLine;                   // the line the module was moved to
    BusLine lineNow;                   // where the module is to be reached now, as far as known
    ModuleInfo before;                 // at the old settings
    ModuleInfo after;                  // at the new settings, after the writes
    std::vector<uint8_t> othersAtOld;  // of `others`, those that answered at the old settings
    int32_t lineResult = 0;            // the master's result of the transaction that failed
};

// Runs the move through `master`, whose port is open on `line`; the port is
// left open at `lineNow`. Polling must not run meanwhile.
LineChangeOutcome FollowToNewLine(TModbusMaster& master, ICaller* caller, const BusLine& line,
                                  const LineChangeRequest& request, IOperationContext& context);

}  // namespace tarvo
