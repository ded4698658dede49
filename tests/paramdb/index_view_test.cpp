// Several modules' indexes side by side: the catalogue functions answer for
// the one in view, a thread's own view leaves the others' alone, and each
// index keeps its own access code and row states.

#include <gtest/gtest.h>

#include <thread>

#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

const ParamDescriptor* FirstRowOf(int32_t firmware) {
    uint8_t count = 0;
    const ParamGroup* groups = CatalogueForVersion(firmware, &count);
    return &groups[1].firstRow[0];
}

class IndexViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            ParamIndexScope scope(older_);
            ASSERT_EQ(ParamBuildIndex(134), 0);
            ParamSetAccessCode(AccessCode(0, 0));
        }
        ParamIndexScope scope(newer_);
        ASSERT_EQ(ParamBuildIndex(136), 0);
        ParamSetAccessCode(AccessCode(0, 3));
    }
    void TearDown() override { ParamShowIndex(nullptr); }

    ParamIndex older_;
    ParamIndex newer_;
};

TEST_F(IndexViewTest, EachModuleKeepsItsCatalogueCodeAndStates) {
    ParamSetAccessCode(0);  // the process's own index is neither
    {
        ParamIndexScope scope(older_);
        EXPECT_EQ(ParamRowDescriptor(1, 0), FirstRowOf(134));
        EXPECT_EQ(ParamAccessLevel(), 1);
        ParamSetRowStatus(1, 0, 0x28);
    }
    {
        ParamIndexScope scope(newer_);
        EXPECT_EQ(ParamRowDescriptor(1, 0), FirstRowOf(136));
        EXPECT_EQ(ParamAccessLevel(), 4);
        EXPECT_NE(ParamRowFlags(1, 0), 0x28) << "a row state leaked from the other module";
        {
            ParamIndexScope inner(older_);  // nested: the inner one answers, then the outer again
            EXPECT_EQ(ParamRowFlags(1, 0), 0x28);
        }
        EXPECT_EQ(ParamAccessLevel(), 4);
    }
    EXPECT_EQ(ParamAccessLevel(), 0);
    EXPECT_EQ(ParamAccessCode(), 0);
}

TEST_F(IndexViewTest, ThreadScopeLeavesTheShownModuleAlone) {
    ParamShowIndex(&older_);
    EXPECT_EQ(ParamRowDescriptor(1, 0), FirstRowOf(134));
    std::thread other([this] {
        // A bus loop on a worker looks at the other module ...
        ParamIndexScope scope(newer_);
        EXPECT_EQ(ParamRowDescriptor(1, 0), FirstRowOf(136));
    });
    other.join();
    // ... while the shown one stays in view here, and a thread without a
    // scope of its own sees the shown one too.
    EXPECT_EQ(ParamAccessLevel(), 1);
    const ParamDescriptor* seen = nullptr;
    std::thread plain([&seen] { seen = ParamRowDescriptor(1, 0); });
    plain.join();
    EXPECT_EQ(seen, FirstRowOf(134));
}

}  // namespace
}  // namespace tarvo
