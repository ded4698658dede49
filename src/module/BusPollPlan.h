#pragma once
// Which modules of a line are read each round, and how, so that one that
// is silent, replaced or doubled costs the others next to nothing. A module
// that answers is read once (no re-sends) at the line's time-out; one that
// stops answering is "silent" from then on and only probed, every
// kProbePeriodMs, with a sweep's short window and one try. A module that
// answers a probe is identified again before its values count: the same
// module (SameModule) is back online, anything else is a replacement whose
// values are never taken for the old one's. Replies with a bad CRC from one
// address in kConflictRounds rounds running (two modules answering at once)
// make it a suspected address conflict, probed like a silent one.
// Turn and Outcome run on the polling thread; Entries may be read from any.

#include <cstdint>
#include <mutex>
#include <vector>

#include "measurement/PollPlan.h"
#include "measurement/ReadMeasurementThread.h"
#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "module/BusModule.h"
#include "module/ModuleConnection.h"

namespace tarvo {

enum class BusModuleState : uint8_t { Online, Silent, Replaced, Conflict };

struct BusPollEntry {
    ModuleInfo module;  // what answered at the address (channelCount 0: never identified)
    BusModuleState state = BusModuleState::Online;
    int64_t sinceWallMs = 0;  // the state's start, ms since 1970 (UTC); 0 at the start
    ModuleInfo other;         // Replaced: what answers at the address now
};

class BusPollPlan final : public IPollPlan {
  public:
    static constexpr int64_t kProbePeriodMs = 5000;
    static constexpr int kConflictRounds = 3;

    // `modules` in the order of the poll's targets; a silent module probed
    // every `probePeriodMs`.
    BusPollPlan(const BusLine& line, std::vector<BusPollEntry> modules,
                int64_t probePeriodMs = kProbePeriodMs);

    PollTurn Turn(IRegisterAccess& master, ICaller* caller, const PollTarget& target,
                  int64_t nowMs) override;
    void Outcome(const PollTarget& target, int32_t result, int64_t nowMs) override;

    // The line itself was lost (a gateway's connection, a converter pulled
    // out), or is back after it was: every module is silent from now, and
    // each is identified again at its first turn once the line is back
    // (another module may answer there now). Call while the poller rests.
    void LineLost();

    std::vector<BusPollEntry> Entries() const;
    // The entry of the module at `slave`; false when there is none.
    bool EntryOf(uint8_t slave, BusPollEntry* entry) const;
    // The targets to poll, one per module.
    std::vector<PollTarget> Targets() const;

  private:
    struct Slot {
        BusPollEntry entry;
        int64_t lastProbeMs = 0;
        bool probed = false;
        int crcRounds = 0;
    };
    Slot* Find(uint8_t slave);
    void Enter(Slot& slot, BusModuleState state);
    // Identifies the module answering a probe; whether its values count.
    bool Confirm(IRegisterAccess& master, ICaller* caller, Slot& slot);

    int64_t probePeriodMs_;
    RequestLimits online_;
    RequestLimits probe_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
};

// A module's value count: its channels and the two cold junctions.
uint8_t PollValueCount(const ModuleInfo& info);

// Identifies the module at `slave` before a poll begins, into `module` (its
// info and its own catalogue): kConnectOk (entry Online), or why not. A
// module nobody answered for is entered Silent, one whose replies came
// garbled Conflict (never identified: a probe that gets an answer takes what
// answers); another device or a module that cannot be described is no entry
// (false).
bool StartBusEntry(TModbusMaster& master, ICaller* caller, uint8_t slave,
                   IOperationContext& context, BusModule* module, BusPollEntry* entry,
                   int32_t* connected);

}  // namespace tarvo
