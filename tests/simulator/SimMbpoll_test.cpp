// The simulator checked by someone else's master: mbpoll reads the live
// values as big-endian floats with function 4.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

#ifdef TARVO_MBPOLL_PATH
// Runs mbpoll once on `where` (its mode options and the device or host) and
// returns its "[ref]: value" lines as a map.
std::map<int, double> PollFloatsAt(const std::string& where, int first, int values) {
    // A single poll (-1) of slave 1's input registers as big-endian floats, with zero-based
    // references, a one-second time-out, `values` floats from `first`. Stderr is merged, so errors
    // just give no matching lines.
    const std::string command = std::string(TARVO_MBPOLL_PATH) +
                                " -a 1 -t 3:float -B -0 -1 -o 1 -r " + std::to_string(first) +
                                " -c " + std::to_string(values) + " " + where + " 2>&1";
    std::map<int, double> result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        int reference = 0;
        double value = 0;
        // Lines other than "[ref]: value" are ignored, so a failed poll gives an empty or short
        // map.
        if (std::sscanf(line, "[%d]: %lf", &reference, &value) == 2) result[reference] = value;
    }
    ::pclose(pipe);
    return result;
}

std::map<int, double> PollFloats(const std::string& device, int first, int values) {
    // RTU at 19200 without parity, which the simulator takes unless given "--line".
    return PollFloatsAt("-m rtu -b 19200 -P none " + device, first, values);
}
#endif

TEST(SimMbpoll, ReadsLiveValuesAndMarkersAsFloats) {
#ifndef TARVO_MBPOLL_PATH
    GTEST_SKIP() << "mbpoll is not installed";
#else
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--channels", "6", "--off", "2", "--over", "5"}, &error)) << error;
    // References count registers, and each float spans two, so the eight floats sit at 0, 2, …,
    // 14; channel 2 is at 2 and channel 5 at 8.
    const auto values = PollFloats(sim.DevicePath(), 0, 8);
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values.at(2), -88888.0);
    EXPECT_EQ(values.at(8), 99999.0);
    EXPECT_GT(values.at(0), 0.0);
    EXPECT_LT(values.at(0), 400.0);
    EXPECT_NEAR(values.at(12), 24.0, 1.5);  // cold junction CH1
    EXPECT_NEAR(values.at(14), 24.0, 1.5);  // cold junction CH8

    // 2 * (4096 + 2) is register 8196, the one the record then shows.
    const auto ad = PollFloats(sim.DevicePath(), 2 * (4096 + 2), 1);
    ASSERT_EQ(ad.size(), 1u);
    EXPECT_NEAR(ad.begin()->second, 12000.0, 1500.0);

    const auto record = sim.ReadRecord();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].fn, 4);
    EXPECT_EQ(record[0].start, 0);
    // Eight floats requested as 16 registers.
    EXPECT_EQ(record[0].count, 16);
    EXPECT_EQ(record[1].start, 8196);
    EXPECT_TRUE(sim.Stop());
#endif
}

TEST(SimMbpoll, ReadsLiveValuesOverModbusTcp) {
#ifndef TARVO_MBPOLL_PATH
    GTEST_SKIP() << "mbpoll is not installed";
#else
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--tcp", "0", "--modbus-tcp", "--channels", "6", "--off", "2"}, &error))
        << error;
    const auto values =
        PollFloatsAt("-m tcp -p " + std::to_string(sim.TcpPort()) + " 127.0.0.1", 0, 8);
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values.at(2), -88888.0);
    EXPECT_NEAR(values.at(12), 24.0, 1.5);  // cold junction CH1
    const auto record = sim.ReadRecord();
    ASSERT_EQ(record.size(), 1u);
    // Slave 1 comes from mbpoll's "-a 1".
    EXPECT_EQ(record[0].addr, 1);
    EXPECT_EQ(record[0].fn, 4);
    EXPECT_EQ(record[0].count, 16);
    EXPECT_TRUE(sim.Stop());
#endif
}

}  // namespace
}  // namespace tarvo::test
