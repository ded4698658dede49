#pragma once
// The questions an operation that moves a module asks at one address: which
// module answers there, and whether anything answers at all. Giving a module
// its address and following it to a new rate or parity ask them before and
// after their writes.

#include <cstdint>

#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "module/ModuleConnection.h"

namespace tarvo {

// Reads the identity and channel count at `address` into `info`: kConnectOk,
// or why not (kConnectReadError with the master's result in `lineResult`,
// kConnectWrongModel).
int32_t DescribeModuleAt(TModbusMaster& master, ICaller* caller, uint8_t address, ModuleInfo* info,
                         int32_t* lineResult);

// The limits under which silence at an address counts as proof that
// nothing is there: the sweep's short first-byte window at `line`, two tries.
RequestLimits SilenceProofLimits(const BusLine& line);

// Whether anything at all answers at `address` through `probe` (a caller
// with SilenceProofLimits); a garbled reply is an answer too.
bool AnswersAt(TModbusMaster& master, ICaller* probe, uint8_t address);

}  // namespace tarvo
