// Giving modules their addresses on the simulated line, which moves a module
// as a module does (the reply at the old address, then only the new): each
// target proven free first and the same module proven there after; refusals
// write nothing, a module lost after the write is reported, not claimed.

#include <gtest/gtest.h>

#include <algorithm>

#include "SimLineMaster.h"
#include "module/AssignAddress.h"

namespace tarvo::test {
namespace {

class SimAssign : public SimLineMaster {
  protected:
    AssignOutcome Assign(uint8_t from, uint8_t to, std::vector<uint8_t> taken = {}) {
        NullOperationContext context;
        return AssignAddress(*master, &caller, line_,
                             AssignRequest{from, to, std::move(taken), kCode}, context);
    }
    // Writes of the address parameter the simulator took (its two registers
    // start at twice the parameter address).
    int AddressWrites() const {
        const auto record = sim.ReadRecord();
        return int(std::count_if(record.begin(), record.end(), [](const RecordedRequest& r) {
            return r.fn == 102 && r.start == 2 * kAddressParam;
        }));
    }
};

TEST_F(SimAssign, ThreeNewModulesInTurnEachToTheNextFreeAddress) {
    // A module already at 2 (known to the table) and one at 4 (not known:
    // found by its answer); new ones come at the factory address 1.
    Start({"--module", "2", "--module", "4", "--module", "1"});
    for (const int expected : {3, 5, 6}) {
        SCOPED_TRACE(expected);
        const AssignOutcome out = Assign(1, 0, {2});
        ASSERT_EQ(out.result, kAssignOk);
        EXPECT_EQ(out.to, expected);
        EXPECT_TRUE(out.written);
        EXPECT_EQ(out.after.slave, expected);
        EXPECT_EQ(out.after.identity, out.before.identity);
        std::string answer;
        ASSERT_TRUE(sim.Command("add", &answer)) << answer;  // the next new module
    }
    EXPECT_EQ(AddressWrites(), 3);
}

TEST_F(SimAssign, RefusedBeforeAnyWriteOrReportedAfterIt) {
    const struct {
        const char* what;
        std::vector<std::string> line;
        uint8_t to;
        int32_t result;
        bool written;
    } cases[] = {
        {"two modules at 1", {"--module", "1", "--module", "1"}, 9, kAssignCollision, false},
        {"nobody at 1", {"--module", "3"}, 9, kAssignNoModule, false},
        {"target answers", {"--module", "1", "--module", "9"}, 9, kAssignTargetTaken, false},
        {"target is the old address", {"--module", "1"}, 1, kAssignSameAddress, false},
        // Answers the identity, the channel count, the key and the write,
        // then never again: silent at its new address.
        {"lost after the write", {"--module", "1,silent-after=5"}, 9, kAssignSilentAtTarget, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.Stop();
        Start(c.line);
        const AssignOutcome out = Assign(1, c.to);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.written, c.written);
        EXPECT_EQ(AddressWrites(), c.written ? 1 : 0);
    }
}

}  // namespace
}  // namespace tarvo::test
