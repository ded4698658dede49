// Arbitrary bytes on the line after every kind of request the engine builds:
// the frame check, the reply interpretation and the master's collection loop
// must neither misbehave nor let a bad reply pass for a good one.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzPort.h"
#include "modbus/ModbusMaster.h"

namespace {

using namespace tarvo;
using fuzz::FuzzInput;
using fuzz::FuzzPort;

struct Caller : ICaller {
    bool background = false;
    bool IsBackground() const override { return background; }
};

struct NullPanel : IStatusPanel {
    void ShowStatus(const std::string&, Colour) override {}
};

struct CountingLog : ILogSink {
    int lines = 0;
    void AppendLine(const std::string& text, Colour) override {
        if (text.size() > 1024) std::abort();  // the line buffer is 1024 bytes
        ++lines;
    }
    int LineCount() const override { return lines; }
    void ClearLines() override { lines = 0; }
    void FocusLog() override {}
    bool LogWindowVisible() const override { return true; }
};

// Every function code the engine builds requests for, plus two it refuses.
constexpr int32_t kFunctions[] = {1,   2,   3,   4,   5,   15,  16,  100, 101, 102,
                                  103, 104, 105, 106, 107, 108, 109, 110, 0,   200};

void Require(bool condition) {
    if (!condition) std::abort();
}

// A successful reply must be a whole, checked frame from the addressed slave
// answering the function that was asked.
void CheckSuccess(const TModbusMaster& m, int32_t function) {
    const uint8_t n = m.Received();
    Require(n >= 4 && n == m.ExpectedLength());
    const uint8_t* rx = m.RawRx();
    Require(rx[0] == m.TxFrame()[0] && rx[1] == function);
    Require(ModbusCrc16(0xFFFF, rx, n - 2) == (rx[n - 2] | rx[n - 1] << 8));
}

void RunOne(TModbusMaster& master, FuzzInput& in, test::FakeClock& clock, Caller& caller) {
    const uint8_t kind = in.Byte();
    const uint8_t flags = in.Byte();
    const uint8_t slave = in.Byte();
    const uint16_t start = in.Word();
    const uint8_t count = in.Byte();
    const uint8_t retries = (flags >> 1) & 7;
    const int timeout = 10 + (flags >> 4) * 7;
    caller.background = flags & 1;
    master.SetRetryCount(retries);
    master.SetTimeout(static_cast<uint16_t>(timeout));

    const int64_t t0 = clock.Micros();
    int32_t result = -1;
    int32_t function = 0;
    switch (kind % 4) {
        case 0:
        case 1: {
            float values[128];
            const uint8_t n = count % 70;
            function = kind % 4 == 0 ? 4 : 103;
            const float* got =
                function == 4 ? master.ReadInputValues(&caller, slave, &result, n, start, values)
                              : master.ReadParamValues(&caller, slave, &result, n, start, values);
            Require((got != nullptr) == (result == 0 && slave != 0));
            break;
        }
        case 2: {
            function = 102;
            const int32_t w = master.WriteParamValue(&caller, slave, 17.0f, start);
            result = master.Result();
            Require(w == 1 ? result == 0 : w == -result);
            break;
        }
        default: {
            function = kFunctions[count % (sizeof kFunctions / sizeof kFunctions[0])];
            for (int i = 0; i < 16; ++i) master.TxFrameData()[7 + i] = in.Byte();
            master.PrepareExchange(slave, &caller);
            if (master.BuildRequest(function, start, in.Byte()) < 0) return;
            result = master.ReceiveReply();
            break;
        }
    }
    Require(master.State() == kStateIdle);
    Require(result >= 0 && result <= 255);
    if (result == 0 && master.TargetAddress() != 0) CheckSuccess(master, function);
    // Every wait ends by its time-out: (retries + 1) first-byte waits and the
    // rest of the reply, each overrunning by at most one polling slice. After
    // an earlier transaction without a clean answer the request first waits
    // for a quiet line: one time-out plus the lateness seen (at most 10 s),
    // given up one more time-out later on a line that never falls silent.
    const double quietLine = 2.0 * timeout + 10000.0 + 5.0;
    const double bound = (retries + 2) * (timeout + 5.0) + quietLine;
    Require(clock.ElapsedMs(t0) <= bound);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    test::FakeClock clock;
    FuzzPort port(&in, &clock);
    NullPanel panel;
    CountingLog log;
    TModbusMaster master(&port, &panel, 256, 256, 5000, &log, &clock);
    Caller caller;
    const uint8_t setup = in.Byte();
    if (setup & 1) port.CloseAfterReads(in.Byte());
    if (setup & 2) master.SetAbort(true);
    // A few transactions in a row: a bad reply must not spoil the next one.
    for (int i = 0; i < 4 && in.Left() > 0; ++i) RunOne(master, in, clock, caller);
    return 0;
}
