// The option that makes the module hold a value no write could give it, for
// the tool's handling of values outside a row's range or option list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimModuleHarness.h"
#include "SimOptions.h"

namespace tarvo::sim {
namespace {

bool Parse(std::vector<const char*> args, SimOptions* options, std::string* error) {
    args.insert(args.begin(), "tarvo-sim");
    return ParseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(SimPresetValues, AreHeldEvenOutsideTheRowsRangeAndWritesStillJudgeByTheRow) {
    SimOptions options;
    std::string error;
    // 通讯波特率--BAVD (address 17) has fewer than ten options.
    ASSERT_TRUE(Parse({"--set", "17=9", "--set=531=1.5"}, &options, &error)) << error;
    ModuleHarness h(options.module);
    EXPECT_EQ(h.Read(kFnReadParams, 34, 2).Value(0), 9.0f);
    EXPECT_EQ(h.Read(kFnReadParams, 1062, 2).Value(0), 1.5f);
    // Untouched rows keep their defaults: the next one is still readable as before.
    EXPECT_EQ(h.Read(kFnReadParams, 36, 2).Value(0),
              ModuleHarness().Read(kFnReadParams, 36, 2).Value(0));

    ASSERT_EQ(h.Unlock(4).Exception(), 0);
    EXPECT_EQ(h.Write(34, {9.0f}).Exception(), kExIllegalValue);
    EXPECT_EQ(h.Read(kFnReadParams, 34, 2).Value(0), 9.0f);
}

TEST(SimPresetValues, RefuseMalformedTextAndAddressesOutsideTheCatalogue) {
    const char* bad[] = {"17", "17=", "=9", "x=9", "17=nine", "17=nan", "17=inf", "0=1", "65536=1",
                         // no row has these in the catalogue of the default firmware
                         "65000=1", "1=1x"};
    for (const char* text : bad) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(Parse({"--set", text}, &options, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The catalogue is the one of the firmware given, wherever the option stands.
    SimOptions older;
    std::string error;
    EXPECT_FALSE(Parse({"--set", "8183=3", "--firmware", "134"}, &older, &error));
    EXPECT_NE(error.find("8183"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::sim
