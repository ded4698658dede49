// The bus table's figures per module from the master's record: each
// slave's own answers, time-outs, CRC errors and response times, each entry
// counted once however often the table reads, and nothing from before the
// sweep.

#include <gtest/gtest.h>

#include "modbus/Modbus.h"
#include "modbus/TransactionRing.h"
#include "ui/bus/BusFigures.h"

namespace tarvo::test {
namespace {

void Write(TransactionRing& ring, uint8_t slave, int32_t result, int32_t responseMicros) {
    TransactionRecord r;
    r.slave = slave;
    r.function = 4;
    r.result = result;
    r.responseMicros = responseMicros;
    ring.Write(r, nullptr, 0, nullptr, 0);
}

TEST(BusFigures, CountsEachSlavesOwnEntriesOnce) {
    TransactionRing ring(256);
    Write(ring, 1, kResultOk, 9000);  // before the sweep: not the table's
    BusFigures figures;
    figures.Begin(ring);
    for (int i = 1; i <= 99; ++i) Write(ring, 1, kResultOk, 10000);
    Write(ring, 1, kResultOk, 40000);
    Write(ring, 2, kResultTimeout, kNoTime);
    Write(ring, 2, kResultCrc, kNoTime);
    Write(ring, 2, kResultCrc, kNoTime);
    TransactionRecord event;
    event.kind = RecordKind::LinkEvent;
    event.event = LinkEvent::PortOpened;
    ring.Write(event, nullptr, 0, nullptr, 0);
    figures.Take(ring);
    figures.Take(ring);  // nothing new: nothing counted twice

    const BusSlaveFigures one = figures.Of(1);
    EXPECT_EQ(one.answers, 100);
    EXPECT_EQ(one.timeouts, 0);
    EXPECT_DOUBLE_EQ(one.p50Ms, 10.0);
    EXPECT_DOUBLE_EQ(one.p99Ms, 10.0);
    const BusSlaveFigures two = figures.Of(2);
    EXPECT_EQ(two.answers, 0);
    EXPECT_EQ(two.timeouts, 1);
    EXPECT_EQ(two.crcErrors, 2);
    EXPECT_LT(two.p50Ms, 0) << "no reply timed";
    EXPECT_EQ(figures.Of(3).answers, 0);

    Write(ring, 1, kResultOk, 40000);
    Write(ring, 1, kResultOk, 40000);
    figures.Take(ring);
    EXPECT_EQ(figures.Of(1).answers, 102);
    EXPECT_DOUBLE_EQ(figures.Of(1).p99Ms, 40.0);
}

}  // namespace
}  // namespace tarvo::test
