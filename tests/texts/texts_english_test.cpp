// The sentences both fronts show, in English when the English catalogue is
// in force, with their arguments filled in once and in place.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "language/AppLanguage.h"
#include "module/CellValue.h"
#include "module/ModuleScan.h"
#include "module/ParityName.h"
#include "texts/CompareTexts.h"
#include "texts/ConfigFileTexts.h"
#include "texts/LineTexts.h"
#include "texts/ProgressTexts.h"
#include "texts/ReportHtml.h"
#include "texts/RestoreTexts.h"
#include "texts/Sentence.h"

namespace tarvo::test {
namespace {

// Each %N takes the Nth argument, counting from 1, in a single pass, so text that comes from an
// argument is never scanned again.
TEST(Filled, ArgumentsTakeTheirPlacesOnceAndPercentSignsStay) {
    EXPECT_EQ(Filled("第%1个参数（地址%2）：", {"3", "524"}), "第3个参数（地址524）：");
    // Reordered by a translation; an argument holding "%2" stays as it is.
    EXPECT_EQ(Filled("%2 before %1", {"a%2", "b"}), "b before a%2");
    // A %N with no argument to fill it stays as written, and a % not followed by a digit is plain
    // text.
    EXPECT_EQ(Filled("%1 and %3", {"x"}), "x and %3");  // nothing to put in: left as written
    EXPECT_EQ(Filled("100% sure, 50%", {"x"}), "100% sure, 50%");
    EXPECT_EQ(Filled("ends with %", {}), "ends with %");
}

// SetUp fails the test when English cannot be applied; TearDown goes back to Chinese so later
// tests see that catalogue.
class EnglishTexts : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(ApplyLanguage(Language::English)); }
    void TearDown() override { ApplyLanguage(Language::Chinese); }
    // QCoreApplication holds on to argc and argv, so they are members declared before app: members
    // are built in declaration order.
    int argc = 1;
    char name[12] = "texts_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(EnglishTexts, FileProblemsRestoresProgressAndTheReportSpeakEnglish) {
    FileProblem problem;
    problem.kind = FileProblemKind::NotWhole;
    problem.section = FileSection::Param;
    // The zero-based index 2 is shown as parameter 3.
    problem.paramIndex = 2;
    problem.address = 524;
    problem.value = 1.5;
    EXPECT_EQ(FileProblemText(problem),
              "parameter 3 (address 524): the value should be a whole number, the file has 1.5");
    RestorePlan plan;
    // Only the number of writes counts for the question, so two default entries are enough.
    plan.writes.resize(2);
    EXPECT_EQ(RestoreConfirmText(plan), "Write 2 parameter(s)?");
    // Step FillingPageRow with row 3 of 11 on the page "Input 1" gives "row 3/11".
    EXPECT_EQ(ProgressText(OperationProgress(ProgressStep::FillingPageRow, 3, 11, "Input 1")),
              "Reading parameters Input 1: row 3/11");
    EXPECT_EQ(NoDifferencesText(), "No differences");

    ConfigSnapshot snapshot;
    snapshot.accessLevel = 4;
    // A snapshot at access level 4 with no live values: the report's language attribute, heading
    // and level cell come out in English, and the live column says it was not read.
    const std::string html = CommissioningReportHtml(snapshot, {});
    EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(html.find("<h1>Commissioning report</h1>"), std::string::npos);
    EXPECT_NE(html.find("<td>level 4</td>"), std::string::npos);
    EXPECT_NE(html.find("(live values not read)"), std::string::npos);

    // Switching back within the test checks that texts follow the language in force when they are
    // asked for.
    ApplyLanguage(Language::Chinese);
    EXPECT_EQ(RestoreConfirmText(plan), "确认写入2个参数？");
    EXPECT_NE(CommissioningReportHtml(snapshot, {}).find("<html lang=\"zh-CN\">"),
              std::string::npos);
}

TEST_F(EnglishTexts, ParitiesAScanLineAndAMissingOptionFollowTheLanguage) {
    EXPECT_EQ(ParityName(Parity::Even), "Even");
    // The sentence names the baud rate, the parity and the stop bits.
    EXPECT_EQ(LineFormatSentence(LineFormat{38400, Parity::None, 2, 8}),
              "38400 bps No parity 2 stop bit(s)");
    EXPECT_EQ(NoOptionSuffix(), " (no such option)");
    ApplyLanguage(Language::Chinese);
    EXPECT_EQ(ParityName(Parity::Even), "偶校验");
    EXPECT_EQ(LineFormatSentence(LineFormat{38400, Parity::None, 2, 8}),
              "38400bps 无校验 2位停止位");
    EXPECT_EQ(NoOptionSuffix(), " (无此选项)");
}

}  // namespace
}  // namespace tarvo::test
