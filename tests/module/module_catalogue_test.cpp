// The module operations over the compiled-in catalogues, which the fixture
// only imitates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CellValue.h"
#include "ChannelCopy.h"
#include "FakeRegisterAccess.h"
#include "ParamStatus.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// Each test runs once per catalogue version. SetUp builds that version's index and sets access
// code AccessCode(0, 3); the ASSERT stops the test if the build fails.
class CatalogueTest : public ::testing::TestWithParam<int32_t> {
  protected:
    void SetUp() override {
        ASSERT_EQ(ParamBuildIndex(GetParam()), 0);
        ParamSetAccessCode(AccessCode(0, 3));
    }
};

TEST_P(CatalogueTest, CopyMovesElevenRowsPerTarget) {
    test::FakeRegisterAccess fake;
    const CopyOutcome outcome =
        CopyChannelParameters(fake, nullptr, 1, {AccessCode(0, 3), 1, 0b101, 8}, {});
    EXPECT_EQ(outcome.result, kCopyOk);
    EXPECT_EQ(fake.log.size(), 46u);
    // The last write is target 2's row 10, parameter 516 + 14 * 2 + 10 = 554. No parameters were
    // stored, so the value read and written is 0.
    EXPECT_EQ(fake.log.back(), test::Write102(2 * 554, 0.0f));
}

TEST_P(CatalogueTest, EnumerationTextsBothWays) {
    const auto types = ParamOptionTexts(518);
    ASSERT_EQ(types.size(), 26u);
    EXPECT_EQ(types.front(), "-OFF");
    EXPECT_EQ(types.back(), "电位器");
    EXPECT_EQ(ParamCellText(17, 2.0f), "9600bps");
    float value = 0.0f;
    EXPECT_EQ(ParseCellValue(17, "19.2Kbps", &value), kCellValueOk);
    EXPECT_EQ(value, 3.0f);
    // The reset parameter's address moves with the catalogue version.
    const int32_t reset = GetParam() < kNewCatalogueVersion ? 4868 : 8180;
    EXPECT_THAT(ParamOptionTexts(reset),
                ::testing::ElementsAre("禁用", "初始化全部参数", "参数初始化,保留变送标定"));
}

TEST_P(CatalogueTest, HiddenRowsNeverShown) {
    for (uint8_t g = 0; g < ParamGroupCount(); ++g) {
        for (const ShownRow& row : ShownRows(g)) {
            EXPECT_NE(row.address, 1);
            // Address 1 and the CHANS row must be missing from every group's shown rows.
            EXPECT_NE(row.address, GetParam() < kNewCatalogueVersion ? 4876 : 8183);  // CHANS
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OlderAndNewer, CatalogueTest, ::testing::Values(134, 135));

}  // namespace
}  // namespace tarvo
