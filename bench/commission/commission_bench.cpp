// Prints the figures of commissioning a line at 19200 8E1, the simulator
// pacing each reply byte to the rate:
//   1. giving a new module at 1 the next free address, three in turn, against
//      the wire bound of its requests (goal: 3 s per module);
//   2. one file differing in 24 parameters onto 8 modules (the reads that
//      find the differences, the writes, the read-backs) against the wire
//      bound of all its requests (goal 1.2 x);
//   3. the golden check of the 8 modules against the wire bound of its reads
//      (goal 1.1 x).
// The wire bound of a transaction: the 3.5-character silence before the
// request and the request's characters, then the response as the record
// measured it (the reply's characters and the module's time); a try that
// got no answer costs the reply window the master must wait to prove the
// silence (FirstByteWindowMs for a probe, the time-out otherwise), since
// nothing sooner proves it.
// Run: commission_bench
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/PacedLine.h"
#include "modbus/ModbusMaster.h"
#include "module/AssignAddress.h"
#include "module/BusScan.h"
#include "module/ConfigSnapshot.h"
#include "module/LineApply.h"
#include "module/LineMaster.h"
#include "module/WireTime.h"
#include "paramdb/ParamDb.h"
#include "serial/PosixSerialPort.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tarvo;

constexpr int32_t kCode = 4004;
constexpr uint32_t kRate = 19200;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// What the record holds since `mark`: the transactions, their wire bound
// and the requests by kind.
struct Bound {
    int transactions = 0;
    int silent = 0;  // tries that got no answer
    double ms = 0;
    // Of `ms`, the requests' characters: on the simulator's pseudo-terminal
    // a request arrives at once (only the replies are paced), so the wall
    // time there is set against the bound without them.
    double requestMs = 0;
    std::map<std::string, int> kinds;
};

Bound WireBound(const TModbusMaster& master, uint64_t mark, const BusLine& line,
                int silentWindowMs) {
    std::vector<TransactionRecord> records;
    master.Record().CopySince(mark, &records, SIZE_MAX);
    const double charMs = 1000.0 * LineCharacterBits(line.format) / line.format.baudRate;
    Bound bound;
    for (const TransactionRecord& r : records) {
        if (r.kind != RecordKind::Transaction) continue;
        ++bound.transactions;
        const int tries = 1 + r.retries;
        bound.requestMs += tries * r.requestLength * charMs;
        bound.ms += tries * (3.5 * charMs + r.requestLength * charMs);
        if (r.responseMicros == kNoTime) {
            bound.silent += tries;
            bound.ms += tries * silentWindowMs;
        } else {
            bound.ms += r.responseMicros / 1000.0 + (tries - 1) * silentWindowMs;
            bound.silent += tries - 1;
        }
        const char* kind = r.function != 102 ? "reads" : r.start == 0 ? "key writes" : "writes";
        ++bound.kinds[kind];
    }
    return bound;
}

void PrintBound(const char* what, double wallMs, const Bound& b) {
    const double pty = b.ms - b.requestMs;
    std::printf(
        "%s: %.0f ms; wire bound %.0f ms, %.0f ms without the requests' characters "
        "(%d transactions, %d silent tries): %.2f x\n",
        what, wallMs, b.ms, pty, b.transactions, b.silent, wallMs / pty);
    std::printf("   ");
    for (const auto& [kind, n] : b.kinds) std::printf(" %s %d", kind.c_str(), n);
    std::printf("\n");
}

void Assign() {
    // Modules at 2-8 known to the line's table; new ones come at 1 and go
    // to the next free address (9, 10, 11), proven silent first.
    bench::PacedLine l;
    if (!l.Start(kRate, {"2", "3", "4", "5", "6", "7", "8", "1"})) return;
    std::vector<uint8_t> taken = {2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 3; ++i) {
        NullOperationContext context;
        const uint64_t mark = l.master->Record().NextSequence();
        const auto t0 = Clock::now();
        AssignRequest request{1, 0, taken, kCode};
        const AssignOutcome out = AssignAddress(*l.master, &l.caller, l.line, request, context);
        const double ms = Since(t0);
        const Bound b = WireBound(*l.master, mark, l.line, FirstByteWindowMs(l.line));
        char what[96];
        std::snprintf(what, sizeof what, "assign 1 -> %d (%s)", out.to,
                      out.result == kAssignOk ? "ok" : "FAILED");
        PrintBound(what, ms, b);
        taken.push_back(out.to);  // in the table from now on
        if (!l.sim.Command("add")) return;
    }
    std::printf("  goal: 3 s per module\n");
}

// The file of a module whose 8 channels each differ in 零点修正--IA,
// 满度修正系数--FI and 数字滤波常数--LB from the factory's.
std::string SourceModule() {
    std::string module = "9";
    for (int c = 0; c < 8; ++c) {
        const int base = 516 + 14 * c;
        module += ",set=" + std::to_string(base) + "=1.5";
        module += ",set=" + std::to_string(base + 1) + "=1.002";
        module += ",set=" + std::to_string(base + 8) + "=7";
    }
    return module;
}

void ApplyAndCheck() {
    bench::PacedLine l;
    if (!l.Start(kRate, {"1", "2", "3", "4", "5", "6", "7", "8", SourceModule()})) return;
    ConfigSnapshot file;
    {
        ParamIndex catalogue;
        ParamIndexScope scope(catalogue);
        ModuleInfo info;
        NullOperationContext context;
        if (ConnectModule(*l.master, &l.caller, 9, context, &info) != kConnectOk) return;
        ParamSetAccessCode(kCode);
        if (ReadConfigSnapshot({*l.master, &l.caller, 9, kCode}, info, l.line, {}, context, &file,
                               nullptr) != kConfigOk)
            return;
    }
    const std::vector<uint8_t> modules = {1, 2, 3, 4, 5, 6, 7, 8};
    LineApplyOptions options;
    options.accessCode = kCode;
    NullOperationContext context;

    uint64_t mark = l.master->Record().NextSequence();
    auto t0 = Clock::now();
    const auto applied =
        ApplyFileToModules(*l.master, &l.caller, l.line, modules, file, options, context, nullptr);
    double ms = Since(t0);
    int confirmed = 0, writes = 0;
    for (const LineModuleOutcome& o : applied) {
        confirmed += o.result == LineModuleResult::Confirmed;
        writes += o.Confirmed();
    }
    std::printf("apply: %d of 8 modules confirmed, %d writes read back\n", confirmed, writes);
    PrintBound("apply a file to 8 modules at 19200", ms,
               WireBound(*l.master, mark, l.line, l.line.timeoutMs));
    std::printf("  goal: 1.2 x\n");

    mark = l.master->Record().NextSequence();
    t0 = Clock::now();
    const auto checked = CheckModulesAgainstFile(*l.master, &l.caller, l.line, modules, file,
                                                 options, context, nullptr);
    ms = Since(t0);
    int same = 0;
    for (const LineModuleOutcome& o : checked) same += o.result == LineModuleResult::Confirmed;
    std::printf("check: %d of 8 modules as the file\n", same);
    PrintBound("golden check of 8 modules at 19200", ms,
               WireBound(*l.master, mark, l.line, l.line.timeoutMs));
    std::printf("  goal: 1.1 x\n");
}

}  // namespace

int main() {
    Assign();
    ApplyAndCheck();
    return 0;
}
