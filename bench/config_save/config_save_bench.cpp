// Prints how long a full configuration save at access level 4 takes against
// the simulated module, with run reads and with one-value reads, beside the
// wire time of the requests each sends at 19200 bit/s 8E1 (11 bits a byte:
// start, 8 data, parity, stop). The frames come from the simulator's request
// record: a 103 read is 8 bytes out and 5 + 2 x registers back, a 102 write
// 9 + 2 x registers out and 8 back; the 3.5-character silence before each
// frame is printed apart.
//
// Run: config_save_bench [rounds] [simulator options...], e.g. with the
// simulator sending its replies at the pace of the rate:
//   config_save_bench 3 --pace
// The tool's requests cross the pty at once even then, so their wire time is
// added to the measured time; without --pace the whole wire time is.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SimulatorProcess.h"
#include "modbus/ModbusMaster.h"
#include "module/ConfigSnapshot.h"
#include "module/LineMaster.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"
#include "paramdb/ParamDb.h"
#include "serial/PosixSerialPort.h"
#include "texts/FailureTexts.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarvo::test::RecordedRequest;

constexpr uint32_t kBaudRate = 19200;
constexpr double kBitsPerByte = 11.0;  // 8E1
constexpr double kSilenceChars = 3.5;

struct Wire {
    size_t requests = 0;
    size_t bytes = 0;         // both ways
    size_t requestBytes = 0;  // tool to module
    double RequestSeconds() const { return requestBytes * kBitsPerByte / kBaudRate; }
    double Seconds() const { return bytes * kBitsPerByte / kBaudRate; }
    // Two frames per transaction, each after a 3.5-character silence.
    double SilenceSeconds() const {
        return 2 * requests * kSilenceChars * kBitsPerByte / kBaudRate;
    }
};

Wire WireOf(const std::vector<RecordedRequest>& record, size_t from) {
    Wire wire;
    for (size_t i = from; i < record.size(); ++i) {
        const RecordedRequest& r = record[i];
        ++wire.requests;
        const size_t request = r.fn == 102 ? 9 + 2 * r.count : 8;
        const size_t reply = r.fn == 102 ? 8 : 5 + 2 * r.count;
        wire.requestBytes += request;
        wire.bytes += request + reply;
    }
    return wire;
}

struct Round {
    double seconds = 0;
    Wire wire;
    size_t params = 0;
};

class Bench : public tarvo::ICaller {
  public:
    bool Start(const std::vector<std::string>& simArguments) {
        std::string error;
        if (!sim_.Start(simArguments, &error)) {
            std::fprintf(stderr, "simulator: %s\n", error.c_str());
            return false;
        }
        sim_.ExportConfigHome();
        line_.port = tarvo::ComPortName(tarvo::test::SimulatorProcess::kPortNumber);
        line_.format.baudRate = kBaudRate;
        line_.retries = 0;
        line_.delayBeforeSendMs = 0;
        if (tarvo::OpenBusLine(*master_, line_) != 1) {
            std::fprintf(stderr, "open: %s\n", master_->LastPortError().c_str());
            return false;
        }
        tarvo::NullOperationContext context;
        if (tarvo::ConnectModule(*master_, this, 1, context, &info_) != tarvo::kConnectOk) {
            std::fprintf(stderr, "connect failed\n");
            return false;
        }
        tarvo::ParamSetAccessCode(tarvo::AccessCode(0, 3));  // level 4
        return true;
    }

    bool Save(tarvo::ReadMode mode, Round* round) {
        const size_t from = sim_.ReadRecord().size();
        tarvo::ConfigSnapshot snapshot;
        tarvo::NullOperationContext context;
        tarvo::ReadFailure failure;
        const tarvo::ModuleLink link{*master_, this, 1, tarvo::AccessCode(0, 3)};
        const auto start = Clock::now();
        const int32_t result = tarvo::ReadConfigSnapshot(link, info_, line_, {mode, &memory_},
                                                         context, &snapshot, &failure);
        round->seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (result != tarvo::kConfigOk) {
            std::fprintf(stderr, "save failed: %s\n",
                         tarvo::ReadFailureText(failure, LinkName(line_)).c_str());
            return false;
        }
        round->wire = WireOf(sim_.ReadRecord(), from);
        round->params = snapshot.params.size();
        return true;
    }

  private:
    tarvo::test::SimulatorProcess sim_;
    tarvo::PosixSerialPort port_;
    std::unique_ptr<tarvo::TModbusMaster> master_ =
        tarvo::MakeModuleMaster(&port_, nullptr, nullptr);
    tarvo::BusLine line_;  // 8E1 at the rate above, address 1
    tarvo::ModuleInfo info_;
    tarvo::RunReadMemory memory_;
};

bool paced = false;

// The save's time on the line. A pacing simulator sends its replies at the
// rate, but the tool's requests reach it through the pty at once: their wire
// time is added. Unpaced, the measured time is all overhead: the whole wire
// time is added.
double LineSeconds(const Round& r) {
    return r.seconds + (paced ? r.wire.RequestSeconds() : r.wire.Seconds());
}

void Print(const char* name, const Round& r) {
    const double wire = r.wire.Seconds();
    std::printf(
        "%-16s %4zu parameters %4zu requests %6zu bytes  wire %7.3f s (+ silences %6.3f s)"
        "  measured %7.3f s  %s %7.3f s  /wire %5.2f\n",
        name, r.params, r.wire.requests, r.wire.bytes, wire, r.wire.SilenceSeconds(), r.seconds,
        paced ? "+requests" : "+wire", LineSeconds(r), LineSeconds(r) / wire);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<std::string> simArguments;
    for (int i = 2; i < argc; ++i) {
        simArguments.push_back(argv[i]);
        if (simArguments.back().find("pace") != std::string::npos) paced = true;
    }

    Bench bench;
    if (!bench.Start(simArguments)) return 1;
    std::printf("full save at access level 4, newer catalogue, 8 channels, 19200 bit/s 8E1, %s\n",
                paced ? "simulator paced to the rate" : "unpaced pty (line time estimated)");
    Round best[2];
    for (int i = 0; i < rounds; ++i) {
        Round runs, single;
        if (!bench.Save(tarvo::ReadMode::Runs, &runs)) return 1;
        if (!bench.Save(tarvo::ReadMode::OneByOne, &single)) return 1;
        Print("run reads", runs);
        Print("one-value reads", single);
        if (i == 0 || runs.seconds < best[0].seconds) best[0] = runs;
        if (i == 0 || single.seconds < best[1].seconds) best[1] = single;
    }
    std::printf(
        "best of %d: run reads %.3f s, one-value reads %.3f s on the line: %.2fx faster "
        "(goal >= 3); wire time alone %.2fx less\n",
        rounds, LineSeconds(best[0]), LineSeconds(best[1]),
        LineSeconds(best[1]) / LineSeconds(best[0]),
        best[1].wire.Seconds() / best[0].wire.Seconds());
    std::printf("run reads: save %.3f s / wire %.3f s = %.2f (goal <= 1.2)\n", LineSeconds(best[0]),
                best[0].wire.Seconds(), LineSeconds(best[0]) / best[0].wire.Seconds());
    return 0;
}
