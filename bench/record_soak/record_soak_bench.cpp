// The transaction record over a faulty line: the master runs N transactions
// (live-value polls from the polling side, parameter reads and writes from
// the foreground) against the simulated module with every chance fault on
// (damaged CRCs, stray bytes, replies cut short, exceptions, silences) and
// each is looked up in the record right after it ended: exactly one entry,
// with the result the caller was given, and a response time whenever a
// complete reply came. Prints the figures by result; exits non-zero on any
// transaction missing or recorded wrongly.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "SimulatorProcess.h"
#include "modbus/ModbusMaster.h"
#include "serial/PosixSerialPort.h"

namespace {

using tarvo::RecordOutcome;
using tarvo::TransactionRecord;

struct Caller : tarvo::ICaller {
    explicit Caller(bool background) : background_(background) {}
    bool IsBackground() const override { return background_; }
    bool background_;
};

const char* OutcomeName(RecordOutcome o) {
    switch (o) {
        case RecordOutcome::Ok:
            return "success";
        case RecordOutcome::Timeout:
            return "time-out";
        case RecordOutcome::CrcError:
            return "CRC error";
        case RecordOutcome::FrameError:
            return "frame error";
        case RecordOutcome::Exception:
            return "exception";
        case RecordOutcome::LateDiscarded:
            return "late, discarded";
        case RecordOutcome::Cancelled:
            return "cancelled";
        case RecordOutcome::Ended:
            return "cut at the end";
        case RecordOutcome::LinkClosed:
            return "connection closed";
        case RecordOutcome::GatewayNoPath:
            return "gateway: no path";
        case RecordOutcome::GatewayNoAnswer:
            return "gateway: no answer";
        case RecordOutcome::Other:
            return "other";
        case RecordOutcome::NoReply:
            return "heard, no reply";
        case RecordOutcome::NoRequest:
            return "heard, no request";
        case RecordOutcome::Noise:
            return "heard, noise";
        case RecordOutcome::Event:
            return "link event";
    }
    return "?";
}

struct Tally {
    int transactions = 0;
    int recorded = 0;  // exactly one entry with the caller's result
    int missing = 0;   // no entry, or more than one
    int wrongResult = 0;
    int replied = 0;    // a complete reply came (the entry says so)
    int timed = 0;      // ... and the entry has its response time
    int discarded = 0;  // entries of bytes thrown away between transactions
    std::map<RecordOutcome, int> byOutcome;
};

// The n-th transaction: mostly polls, every fifth a parameter read, every
// tenth a write (refused with an exception: no access code was given).
int32_t RunOne(tarvo::TModbusMaster& master, int n, Caller& polling, Caller& window) {
    float values[16] = {};
    int32_t result = 0;
    switch (n % 10) {
        case 4:
        case 9:
            master.ReadParamValues(&window, 1, &result, 1, uint16_t(1036 + 28 * (n % 8)), values);
            return result;
        case 7: {
            // 1 when written, else the result code negated.
            const int32_t w =
                master.WriteParamValue(&window, 1, float(n % 7), uint16_t(1048 + 28 * (n % 8)));
            return w == 1 ? tarvo::kResultOk : -w;
        }
        default:
            master.ReadInputValues(&polling, 1, &result, 10, 0, values);
            return result;
    }
}

void Check(tarvo::TModbusMaster& master, uint64_t from, int32_t result, Tally* t) {
    std::vector<TransactionRecord> entries;
    master.Record().CopySince(from, &entries, SIZE_MAX);
    const TransactionRecord* found = nullptr;
    int count = 0;
    for (const TransactionRecord& r : entries) {
        if (r.kind == tarvo::RecordKind::Discarded) ++t->discarded;
        if (r.kind != tarvo::RecordKind::Transaction) continue;
        ++count;
        found = &r;
    }
    ++t->transactions;
    if (count != 1) {
        ++t->missing;
        return;
    }
    if (found->result != result) {
        if (++t->wrongResult <= 10)
            std::fprintf(stderr, "transaction %d: caller got %d, record says %d\n", t->transactions,
                         result, found->result);
        return;
    }
    ++t->recorded;
    ++t->byOutcome[tarvo::OutcomeOf(*found)];
    // A complete reply was taken: its CRC was checked (good or bad).
    const bool replied = result != tarvo::kResultTimeout && found->replyLength > 0;
    t->replied += replied;
    t->timed += replied && found->responseMicros >= 0;
}

void Print(const std::vector<std::string>& faults, const Tally& t) {
    std::printf("simulator faults:");
    for (const std::string& f : faults) std::printf(" %s", f.c_str());
    std::printf(
        "\n%d transactions: %d recorded with the caller's result (%.2f %%), %d missing, "
        "%d with another result\n",
        t.transactions, t.recorded, 100.0 * t.recorded / t.transactions, t.missing, t.wrongResult);
    std::printf("complete replies: %d, with a response time: %d (%.2f %%)\n", t.replied, t.timed,
                t.replied ? 100.0 * t.timed / t.replied : 0.0);
    for (const auto& [outcome, count] : t.byOutcome)
        std::printf("  %-16s %d\n", OutcomeName(outcome), count);
    std::printf("entries of discarded bytes between the transactions: %d\n", t.discarded);
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const std::vector<std::string> faults = {"--bad-crc-rate",   "2",   "--stray-rate",     "2",
                                             "--cut-short-rate", "2",   "--exception-rate", "2",
                                             "--silence-rate",   "0.3", "--silence-length", "250",
                                             "--delay",          "2",   "--seed",           "25"};
    tarvo::test::SimulatorProcess sim;
    std::string error;
    if (!sim.Start(faults, &error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 2;
    }
    tarvo::PosixSerialPort port;
    tarvo::SerialSettings settings;
    settings.device = sim.DevicePath();
    settings.baudRate = 19200;
    if (!port.Open(settings, &error)) {
        std::fprintf(stderr, "port %s: %s\n", settings.device.c_str(), error.c_str());
        return 2;
    }
    tarvo::TModbusMaster master(&port, nullptr, 256, 256, 1000, nullptr, nullptr,
                                2 * size_t(n) + 1000);
    master.SetTimeout(100);
    Caller polling(true), window(false);
    Tally t;
    for (int i = 0; i < n; ++i) {
        // Every other one without re-sends, so that each fault ends its
        // transaction as well as being recovered from.
        master.SetRetryCount(i % 2 ? 0 : 2);
        const uint64_t from = master.Record().NextSequence();
        const int32_t result = RunOne(master, i, polling, window);
        Check(master, from, result, &t);
    }
    sim.Stop();
    Print(faults, t);
    const bool ok = t.recorded == t.transactions && t.timed == t.replied;
    return ok ? 0 : 1;
}
