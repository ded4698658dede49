#include "BusPollPlan.h"

#include <chrono>

#include "modbus/Modbus.h"
#include "module/BusModule.h"
#include "module/BusScan.h"
#include "module/LimitedCaller.h"
#include "paramdb/ParamIndex.h"

namespace tarvo {
namespace {

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Nothing came from the module: no reply, or no line to it any more (a
// gateway that closed the connection, a converter pulled out). Its row then
// says since when, and its identity is read again when it answers.
bool Unanswered(int32_t result) {
    return result == kResultTimeout || result == kResultGatewayNoAnswer ||
           result == kResultGatewayNoPath || result == kResultPortClosed;
}

// The register operations of a probe, keeping the result of the last one:
// what made identifying fail (no answer, or a garbled one).
class ProbeAccess final : public IRegisterAccess {
  public:
    explicit ProbeAccess(IRegisterAccess& inner) : inner_(inner) {}
    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override {
        const float* read = inner_.ReadInputValues(caller, slave, &last, n, start, dest);
        if (result) *result = last;
        return read;
    }
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override {
        const float* read = inner_.ReadParamValues(caller, slave, &last, n, start, dest);
        if (result) *result = last;
        return read;
    }
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override {
        const int32_t written = inner_.WriteParamValue(caller, slave, value, reg);
        last = written == 1 ? kResultOk : -written;
        return written;
    }
    bool Aborted() const override { return inner_.Aborted(); }
    int32_t last = kResultOk;

  private:
    IRegisterAccess& inner_;
};

}  // namespace

uint8_t PollValueCount(const ModuleInfo& info) {
    return info.channelCount == 0 ? 0 : static_cast<uint8_t>(info.channelCount + 2);
}

BusPollPlan::BusPollPlan(const BusLine& line, std::vector<BusPollEntry> modules,
                         int64_t probePeriodMs)
    : probePeriodMs_(probePeriodMs), probe_(ProbeLimits(line)) {
    // One try at the line's own time-out: a re-send would only hold up the
    // modules after it, whose turn comes again within a round.
    online_.tries = 1;
    for (BusPollEntry& entry : modules) slots_.push_back(Slot{std::move(entry)});
}

BusPollPlan::Slot* BusPollPlan::Find(uint8_t slave) {
    for (Slot& slot : slots_)
        if (slot.entry.module.slave == slave) return &slot;
    return nullptr;
}

void BusPollPlan::Enter(Slot& slot, BusModuleState state) {
    std::lock_guard lock(mutex_);
    if (slot.entry.state != state) slot.entry.sinceWallMs = WallMs();
    slot.entry.state = state;
    slot.crcRounds = 0;
}

PollTurn BusPollPlan::Turn(IRegisterAccess& master, ICaller* caller, const PollTarget& target,
                           int64_t nowMs) {
    Slot* slot = Find(target.slave);
    if (slot == nullptr) return PollTurn{true, online_, 0};
    PollTurn turn{true, online_, PollValueCount(slot->entry.module)};
    if (slot->entry.state == BusModuleState::Online) return turn;
    if (slot->probed && nowMs - slot->lastProbeMs < probePeriodMs_) return PollTurn{false, {}, 0};
    slot->probed = true;
    slot->lastProbeMs = nowMs;
    if (!Confirm(master, caller, *slot)) return PollTurn{false, {}, 0};
    turn.valueCount = PollValueCount(slot->entry.module);
    return turn;
}

bool BusPollPlan::Confirm(IRegisterAccess& master, ICaller* caller, Slot& slot) {
    LimitedCaller probe(caller, probe_);
    NullOperationContext context;
    ParamIndex catalogue;
    ParamIndexScope scope(catalogue);
    ModuleInfo found;
    ProbeAccess access(master);
    const int32_t connected =
        ConnectModule(access, &probe, slot.entry.module.slave, context, &found);
    if (connected == kConnectOk) {
        if (slot.entry.module.channelCount == 0) {
            // Never identified before (silent or doubled from the start).
            std::lock_guard lock(mutex_);
            slot.entry.module = found;
        }
        if (SameModule(slot.entry.module, found)) {
            Enter(slot, BusModuleState::Online);
            return true;
        }
    }
    // An identity that is not this family's, or another module of it.
    if (connected == kConnectOk || connected == kConnectWrongModel ||
        connected == kConnectBadChannelCount) {
        {
            std::lock_guard lock(mutex_);
            slot.entry.other = found;
        }
        Enter(slot, BusModuleState::Replaced);
    } else if (connected == kConnectReadError && Unanswered(access.last)) {
        // Nothing answers at the address any more (the second module of a
        // doubled address, or the replacement, was taken away; the line was
        // pulled): that is what the row says, not the state before.
        Enter(slot, BusModuleState::Silent);
    }
    return false;
}

void BusPollPlan::Outcome(const PollTarget& target, int32_t result, int64_t nowMs) {
    Slot* slot = Find(target.slave);
    if (slot == nullptr || slot->entry.state != BusModuleState::Online) return;
    if (result == kResultOk) {
        slot->crcRounds = 0;
    } else if (Unanswered(result)) {
        Enter(*slot, BusModuleState::Silent);
        slot->probed = true;
        slot->lastProbeMs = nowMs;
    } else if (result == kResultCrc && ++slot->crcRounds >= kConflictRounds) {
        Enter(*slot, BusModuleState::Conflict);
        slot->probed = true;
        slot->lastProbeMs = nowMs;
    }
}

void BusPollPlan::LineLost() {
    for (Slot& slot : slots_) {
        if (slot.entry.state == BusModuleState::Online) Enter(slot, BusModuleState::Silent);
        slot.probed = false;
    }
}

bool BusPollPlan::EntryOf(uint8_t slave, BusPollEntry* entry) const {
    std::lock_guard lock(mutex_);
    for (const Slot& slot : slots_) {
        if (slot.entry.module.slave != slave) continue;
        *entry = slot.entry;
        return true;
    }
    return false;
}

std::vector<BusPollEntry> BusPollPlan::Entries() const {
    std::lock_guard lock(mutex_);
    std::vector<BusPollEntry> entries;
    for (const Slot& slot : slots_) entries.push_back(slot.entry);
    return entries;
}

std::vector<PollTarget> BusPollPlan::Targets() const {
    std::lock_guard lock(mutex_);
    std::vector<PollTarget> targets;
    // Never identified: read once it answered a probe and told its channels.
    for (const Slot& slot : slots_)
        targets.push_back(PollTarget{slot.entry.module.slave, PollValueCount(slot.entry.module)});
    return targets;
}

bool StartBusEntry(TModbusMaster& master, ICaller* caller, uint8_t slave,
                   IOperationContext& context, BusModule* module, BusPollEntry* entry,
                   int32_t* connected) {
    *entry = BusPollEntry{};
    ParamIndexScope scope(module->catalogue);
    *connected = ConnectModule(master, caller, slave, context, &module->info);
    entry->module = module->info;
    if (*connected == kConnectOk) return true;
    if (*connected != kConnectReadError) return false;
    entry->module = ModuleInfo{};
    entry->module.slave = slave;
    entry->sinceWallMs = WallMs();
    if (master.Result() == kResultCrc) {
        entry->state = BusModuleState::Conflict;
        return true;
    }
    if (Unanswered(master.Result())) {
        entry->state = BusModuleState::Silent;
        return true;
    }
    return false;
}

}  // namespace tarvo
