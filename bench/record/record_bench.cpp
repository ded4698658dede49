// The cost of the transaction record on the polling path. A master on a
// port that answers at once (a live-value poll of ten values, as a module
// with eight channels is polled) and a clock that moves only when waited on,
// so what is timed is the master's own work: thread CPU time and heap
// allocations per polling transaction with a record of 100,000 entries and
// with one that keeps nothing; the difference is what recording costs.
// Then the ring's write alone. Prints the figures; the goal is < 2 µs and
// no allocation per transaction.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "modbus/FakeClock.h"
#include "modbus/ModbusMaster.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using tarvo::test::FakeClock;

constexpr int kValues = 10;  // eight channels and two cold junctions
constexpr size_t kRecordEntries = 100000;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Answers every read of input registers at once with the same values;
// allocates nothing.
class InstantPort : public tarvo::ISerialPort {
  public:
    bool Open(const tarvo::SerialSettings&, std::string*) override { return true; }
    bool Close() override { return true; }
    bool Active() const override { return true; }
    void ClearDeviceBuffers() override { ready_ = 0; }
    void ClearDeviceInput() override { ready_ = 0; }
    int SendData(const uint8_t* data, size_t length) override {
        const int count = data[5];  // registers
        reply_[0] = data[0];
        reply_[1] = data[1];
        reply_[2] = static_cast<uint8_t>(2 * count);
        for (int i = 0; i < 2 * count; ++i)
            reply_[3 + i] = static_cast<uint8_t>(0x41 + (i % 4 == 0));
        const uint16_t crc = tarvo::ModbusCrc16(0xFFFF, reply_, 3 + 2 * count);
        reply_[3 + 2 * count] = static_cast<uint8_t>(crc);
        reply_[4 + 2 * count] = static_cast<uint8_t>(crc >> 8);
        ready_ = 5 + 2 * count;
        taken_ = 0;
        return static_cast<int>(length);
    }
    int NotYetSend() override { return 0; }
    int ReadyForRead() override { return ready_ - taken_; }
    int Read(uint8_t* buffer, size_t length) override {
        const int n = std::min(static_cast<int>(length), ready_ - taken_);
        std::memcpy(buffer, reply_ + taken_, static_cast<size_t>(n));
        taken_ += n;
        return n;
    }
    bool Dsr() override { return true; }
    bool WaitReadable(int) override { return ready_ > taken_; }
    bool WaitSent(int) override { return true; }

  private:
    uint8_t reply_[260] = {};
    int ready_ = 0;
    int taken_ = 0;
};

struct PollingCaller : tarvo::ICaller {
    bool IsBackground() const override { return true; }
};

struct Figures {
    double microsPerTransaction = 0;
    double allocationsPerTransaction = 0;
    int failures = 0;
};

Figures Poll(size_t recordCapacity, int transactions) {
    FakeClock clock;
    InstantPort port;
    tarvo::TModbusMaster master(&port, nullptr, 256, 256, 5000, nullptr, &clock, recordCapacity);
    PollingCaller caller;
    float values[kValues] = {};
    int32_t result = 0;
    // Warm up: the record's first pass and the master's buffers.
    for (int i = 0; i < 1000; ++i) master.ReadInputValues(&caller, 1, &result, kValues, 0, values);
    Figures f;
    const long allocationsBefore = gAllocations.load();
    const double before = ThreadCpuSeconds();
    for (int i = 0; i < transactions; ++i) {
        master.ReadInputValues(&caller, 1, &result, kValues, 0, values);
        f.failures += result != 0;
    }
    f.microsPerTransaction = (ThreadCpuSeconds() - before) * 1e6 / transactions;
    f.allocationsPerTransaction =
        static_cast<double>(gAllocations.load() - allocationsBefore) / transactions;
    return f;
}

void RingWrites(int writes) {
    tarvo::TransactionRing ring(kRecordEntries);
    uint8_t request[8] = {1, 4, 0, 0, 0, 20, 0, 0};
    uint8_t reply[45] = {1, 4, 40};
    tarvo::TransactionRecord r;
    r.function = 4;
    r.count = 20;
    r.background = true;
    const long allocationsBefore = gAllocations.load();
    const double before = ThreadCpuSeconds();
    for (int i = 0; i < writes; ++i) {
        r.monoMicros = i;
        ring.Write(r, request, sizeof request, reply, sizeof reply);
    }
    const double ns = (ThreadCpuSeconds() - before) * 1e9 / writes;
    std::printf("ring write alone: %.0f ns per entry, %.3f allocations per entry (%d writes)\n", ns,
                static_cast<double>(gAllocations.load() - allocationsBefore) / writes, writes);
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 300000;
    if (n <= 0) return 2;
    // The counter must see the program's allocations, or its zeros mean nothing.
    const long counted = gAllocations.load();
    delete new std::vector<int>(4);
    if (gAllocations.load() - counted != 2) {
        std::fprintf(stderr, "the allocation counter does not see allocations\n");
        return 2;
    }
    std::printf("polling transactions (read input registers, %d values), %d each, best of 3\n",
                kValues, n);
    Figures kept{1e9, 0, 0}, none{1e9, 0, 0};
    for (int round = 0; round < 3; ++round) {
        const Figures a = Poll(kRecordEntries, n);
        const Figures b = Poll(0, n);
        if (a.microsPerTransaction < kept.microsPerTransaction) kept = a;
        if (b.microsPerTransaction < none.microsPerTransaction) none = b;
    }
    std::printf("record of %zu entries: %.3f us CPU, %.3f allocations per transaction, %d failed\n",
                kRecordEntries, kept.microsPerTransaction, kept.allocationsPerTransaction,
                kept.failures);
    std::printf(
        "record keeping nothing: %.3f us CPU, %.3f allocations per transaction, %d failed\n",
        none.microsPerTransaction, none.allocationsPerTransaction, none.failures);
    // A record keeping nothing still has its entry filled (the clocks are
    // read either way): the difference leaves that out, the whole
    // transaction bounds it from above.
    std::printf(
        "recording costs %.3f us per polling transaction beyond filling the entry; the whole "
        "transaction with it %.3f us (goal < 2 us, no allocation)\n",
        kept.microsPerTransaction - none.microsPerTransaction, kept.microsPerTransaction);
    RingWrites(n);
    return kept.failures + none.failures == 0 ? 0 : 1;
}
