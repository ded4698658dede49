// File names for several modules from one pattern: the words known, a
// module's identity made a safe name piece, and two modules that would get
// one name found.

#include <gtest/gtest.h>

#include <cstdio>

#include "module/NamePattern.h"

namespace tarvo {
namespace {

// Builds a module with a slave address and an identity. snprintf cuts the text to fit the identity
// array and ends it with a NUL.
ModuleInfo Module(uint8_t slave, const char* identity) {
    ModuleInfo info;
    info.slave = slave;
    std::snprintf(reinterpret_cast<char*>(info.identity.data()), info.identity.size(), "%s",
                  identity);
    return info;
}

TEST(NamePattern, ExpandsItsWords) {
    const ModuleInfo module = Module(5, "KVT742-136 A5 #3");
    const struct {
        const char* pattern;
        const char* name;
    } cases[] = {
        {"line/{address}.tarvo.json", "line/5.tarvo.json"},
        {"{identity}_{date}.html", "KVT742-136_A5_#3_2026-12-14.html"},
        {"plain.json", "plain.json"},
    };
    // {address} becomes the slave number, {identity} the identity with spaces turned into
    // underscores, and {date} the date passed in; text outside braces is copied. In the identity,
    // path separators, reserved characters and control bytes each become one underscore, so ten
    // such characters below give ten underscores.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandNamePattern(c.pattern, module, "2026-12-14"), c.name) << c.pattern;
    // Nothing in an identity makes another folder or an unusable name.
    EXPECT_EQ(ExpandNamePattern("{identity}", Module(1, "a/b\\c:d*e?\"<>|\x01"), ""),
              "a_b_c_d_e______");
    EXPECT_EQ(PatternDate().size(), 10u);  // 2026-12-14
}

TEST(NamePattern, UnknownWordsAndUnclosedBracesAreFound) {
    const struct {
        const char* pattern;
        NamePatternProblem problem;
        const char* word;
    } cases[] = {
        {"{address}-{date}.json", NamePatternProblem::None, ""},
        {"{adress}.json", NamePatternProblem::UnknownWord, "adress"},
        {"{address}{}.json", NamePatternProblem::UnknownWord, ""},
        {"{address.json", NamePatternProblem::Unclosed, ""},
    };
    for (const auto& c : cases) {
        // The first problem found is reported with the word inside the braces; empty braces count
        // as an unknown, empty word.
        const NamePatternCheck check = CheckNamePattern(c.pattern);
        EXPECT_EQ(check.problem, c.problem) << c.pattern;
        EXPECT_EQ(check.word, c.word) << c.pattern;
    }
    // A pattern that names the identity without the address can give two modules one name.
    EXPECT_TRUE(PatternMayClash("{identity}.json"));
    EXPECT_FALSE(PatternMayClash("{identity}-{address}.json"));
}

TEST(NamePattern, TwoModulesOfOneIdentityClash) {
    const std::string pattern = "{identity}.json";
    const std::vector<std::string> names = {
        ExpandNamePattern(pattern, Module(1, "KVT742-136"), ""),
        ExpandNamePattern(pattern, Module(2, "KVT742-140"), ""),
        ExpandNamePattern(pattern, Module(3, "KVT742-136"), "")};
    size_t first = 0, second = 0;
    // Modules 1 and 3 share an identity, so names 0 and 2 are the clashing pair.
    ASSERT_TRUE(FindNameClash(names, &first, &second));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 2u);
    // Distinct names give no clash.
    EXPECT_FALSE(FindNameClash({"1.json", "2.json"}, &first, &second));
}

}  // namespace
}  // namespace tarvo
