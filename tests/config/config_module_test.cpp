// Saving, comparing and restoring against the simulated module, with its
// request record as the oracle of what went out on the line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "ModuleSession.h"
#include "module/ConfigCompare.h"
#include "module/ConfigFile.h"
#include "module/ConfigRestore.h"
#include "module/ConfigSnapshot.h"
#include "module/OperationProgress.h"
#include "module/ParamTransfer.h"
#include "module/ParamWriteVerify.h"
#include "paramdb/CatalogueLanguage.h"

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Addresses used below: 524 数字滤波常数--LB (输入1), 531 满度修正系数--FI
// (输入2), 4096 标定0.1mA--mAL (标定1), 16/17 通讯地址/通讯波特率 (通讯),
// 8177 保存用户备份参数--SAVE (备份, a command).
const std::vector<std::string> kSourceModule = {"--set", "524=10",   "--set", "531=1.5",
                                                "--set", "4096=200", "--set", "17=3",
                                                "--set", "16=5",     "--set", "8177=1"};

// Counts every progress report of either form. Cancelled turns true once the count reaches
// cancelAfterReports; the default of -1 never cancels.
class CountingContext : public IOperationContext {
  public:
    explicit CountingContext(int cancelAfterReports = -1) : cancelAfter_(cancelAfterReports) {}
    void Report(const OperationProgress&) override { ++reports_; }
    void Report(const std::string&, int, int) override { ++reports_; }
    bool Cancelled() const override { return cancelAfter_ >= 0 && reports_ >= cancelAfter_; }

  private:
    int cancelAfter_;
    int reports_ = 0;
};

class ConfigModuleTest : public ::testing::Test {
  protected:
    // A failed start stops this helper and fails the test, showing the simulator's reason.
    void StartModule(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(module.Start(arguments, &error)) << error;
    }

    // Passing one RunReadMemory to several saves lets a run refused in one save be skipped by the
    // next; failure's lineResult is shown only if the read fails.
    ConfigSnapshot Save(RunReadMemory* memory = nullptr, ReadMode mode = ReadMode::Runs) {
        ConfigSnapshot snapshot;
        ReadFailure failure;
        NullOperationContext context;
        EXPECT_EQ(ReadConfigSnapshot(module.Link(), module.info, module.Line(), {mode, memory},
                                     context, &snapshot, &failure),
                  kConfigOk)
            << "result " << failure.lineResult;
        return snapshot;
    }

    // The file a module of `arguments` saves, as read back from disk.
    ConfigSnapshot SavedFileOf(const std::vector<std::string>& arguments) {
        ModuleSession source;
        std::string error;
        EXPECT_TRUE(source.Start(arguments, &error)) << error;
        ConfigSnapshot snapshot;
        NullOperationContext context;
        EXPECT_EQ(ReadConfigSnapshot(source.Link(), source.info, source.Line(), {}, context,
                                     &snapshot, nullptr),
                  kConfigOk);
        const QString path = dir.filePath("source.tarvo.json");
        EXPECT_EQ(WriteConfigFile(path, snapshot, nullptr), kConfigOk);
        ConfigSnapshot file;
        EXPECT_EQ(ReadConfigFile(path, &file, nullptr), kConfigOk);
        return file;
    }

    // calibration is passed as the only field of the restore options, acting as the calibration
    // tick.
    RestorePlan Prepare(const ConfigSnapshot& file, bool calibration = false) {
        RestorePlan plan;
        ReadFailure failure;
        NullOperationContext context;
        EXPECT_EQ(PrepareRestore(module.Link(), module.info, module.Line(), file, {calibration}, {},
                                 context, &plan, &failure),
                  kConfigOk)
            << "result " << failure.lineResult;
        module.Mark();  // what follows is the restore's own traffic
        return plan;
    }

    QTemporaryDir dir;
    ModuleSession module;
};

TEST_F(ConfigModuleTest, SaveReadsRunsAndKeepsValuesAsThePagesShowThem) {
    StartModule(kSourceModule);
    const ConfigSnapshot snapshot = Save();
    EXPECT_EQ(snapshot.identity, "KVT742-136");
    EXPECT_EQ(snapshot.catalogue, "newer");
    EXPECT_EQ(snapshot.accessLevel, 4);
    ASSERT_NE(snapshot.Find(531), nullptr);
    EXPECT_EQ(snapshot.Find(531)->text, "1.500");
    EXPECT_EQ(snapshot.Find(531)->group, "输入2");
    EXPECT_EQ(snapshot.Find(17)->text, "19.2Kbps");
    EXPECT_EQ(snapshot.Find(17)->value, 3);
    EXPECT_TRUE(snapshot.Find(8183)->hidden);         // CHANS
    EXPECT_TRUE(snapshot.Find(8181)->readOnly);       // 软件版本--VER
    EXPECT_EQ(snapshot.params.front().address, 516);  // page order: 输入1 first

    // Every page's consecutive rows in one read each: status words and values.
    const auto record = module.Since();
    size_t runReads = 0;
    for (const RecordedRequest& r : record) {
        // A single parameter spans two registers, so a read of more than two is a run read.
        if (r.fn == 103 && r.count > 2) ++runReads;
        // 1034 is the register of address 517, which lies inside 输入1's run.
        EXPECT_FALSE(r.fn == 103 && r.start == 1034 &&
                     r.count == 2);  // no single read inside 输入1
    }
    // Two run reads per page (status words and values) over at least twelve pages.
    EXPECT_GE(runReads, 2u * 12);
    EXPECT_LT(record.size(), snapshot.params.size() / 2);
}

TEST_F(ConfigModuleTest, ARefusedRunReadFallsBackToSingleReadsAndIsRemembered) {
    // The first request touching register 1032 (address 516, the run of 输入1) is refused.
    StartModule({"--exception", "1032:2", "--exception-times", "1"});
    RunReadMemory memory;
    const ConfigSnapshot first = Save(&memory);
    EXPECT_EQ(first.Find(524)->text, "1");
    // The refused run is remembered by its first address, 516, and its length of 11 rows.
    EXPECT_TRUE(memory.Failed(516, 11));
    const auto record = module.Since();
    const auto singles = std::count_if(record.begin(), record.end(), [](const RecordedRequest& r) {
        // Registers 1032 to 1052 are addresses 516 to 526, the eleven rows of the run; a count of
        // 2 marks a single read.
        return r.fn == 103 && r.start >= 1032 && r.start <= 1052 && r.count == 2;
    });
    EXPECT_EQ(singles, 2 * 11);  // status and value of each row of the run

    // Only the second save's traffic is checked, and it shares the memory of the first.
    module.Mark();
    const ConfigSnapshot second = Save(&memory);
    EXPECT_EQ(second.params.size(), first.params.size());
    for (const RecordedRequest& r : module.Since())
        EXPECT_FALSE(r.fn == 103 && r.start == 1032 && r.count > 2) << "run tried again";
}

TEST_F(ConfigModuleTest, AModuleFallenSilentStopsTheSaveAtItsFirstTimeOut) {
    StartModule({"--silent-after", "10"});  // the ten replies of connecting, then nothing
    ConfigSnapshot snapshot;
    ReadFailure failure;
    NullOperationContext context;
    EXPECT_EQ(ReadConfigSnapshot(module.Link(), module.info, module.Line(), {}, context, &snapshot,
                                 &failure),
              kConfigReadFailed);
    EXPECT_EQ(failure.kind, ReadFailureKind::Line);
    EXPECT_EQ(failure.lineResult, kResultTimeout);
    // The status key before the first run read went unanswered: nothing more was sent.
    EXPECT_EQ(module.Since().size(), 1u);
}

TEST_F(ConfigModuleTest, APageWhoseStatusWordsAreInvalidIsLeftOutAfterSingleQueries) {
    // 1060 is the register of address 530, the first row of 输入2.
    StartModule({"--invalid-status", "1060"});  // 输入2's first row: the module has no such page
    RunReadMemory memory;
    const ConfigSnapshot snapshot = Save(&memory);
    // 530 and 540 in the invalid page are gone, while 516 before it and 544 after it remain.
    EXPECT_EQ(snapshot.Find(530), nullptr);
    EXPECT_EQ(snapshot.Find(540), nullptr);
    EXPECT_NE(snapshot.Find(516), nullptr);
    EXPECT_NE(snapshot.Find(544), nullptr);
    // The run's answer was not taken on trust: each row was asked on its own.
    EXPECT_TRUE(memory.Failed(530, 11));
}

TEST_F(ConfigModuleTest, SaveChangeThreeByHandCompareShowsExactlyThoseThree) {
    StartModule({});
    const QString path = dir.filePath("a.tarvo.json");
    // The file is written before the three changes, so it holds the old values.
    ASSERT_EQ(WriteConfigFile(path, Save(), nullptr), kConfigOk);

    // Each write is read back to confirm it; one row from each of 输入1, 输入3 and 通讯.
    for (auto [address, value] : {std::pair{524, 20.0f}, {545, 2.5f}, {18, 2.0f}})
        ASSERT_TRUE(WriteTookEffect(WriteParamVerified(module.Link(), address, value, true)));

    ConfigSnapshot file;
    ASSERT_EQ(ReadConfigFile(path, &file, nullptr), kConfigOk);
    // The module's current values go on the left and the file on the right. 18 comes after 545
    // because differences follow page order, not address order.
    const auto differences = CompareConfigs(Save(), file);
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[0].address, 524);
    EXPECT_EQ(differences[0].leftText, "20");
    EXPECT_EQ(differences[0].rightText, "1");
    EXPECT_EQ(differences[1].address, 545);
    EXPECT_EQ(differences[1].group, "输入3");
    EXPECT_EQ(differences[2].address, 18);
    EXPECT_EQ(differences[2].leftText, "EVEN");
    EXPECT_EQ(differences[2].rightText, "N");
}

TEST_F(ConfigModuleTest, RestoreWritesOnlyDifferingWritableParametersLinkRowsLast) {
    // Saved from a firmware-136 module, then restored onto one reporting firmware 137.
    const ConfigSnapshot file = SavedFileOf(kSourceModule);
    StartModule({"--firmware", "137"});
    const RestorePlan plan = Prepare(file);
    ASSERT_FALSE(plan.Refused()) << int(plan.refusal.kind);
    // The firmware mismatch is only a warning; the model and catalogue match.
    ASSERT_EQ(plan.warnings.size(), 1u);
    EXPECT_EQ(plan.warnings[0].kind, WarningKind::OtherFirmware);
    EXPECT_EQ(plan.warnings[0].fileValue, 136);
    EXPECT_EQ(plan.warnings[0].moduleValue, 137);
    EXPECT_EQ(plan.writes.size(), 4u);
    EXPECT_TRUE(plan.lineChanges);
    // The planned line follows the file's 17 = 3 (19.2Kbps), and the new slave address follows its
    // 16 = 5.
    EXPECT_EQ(plan.newLine.format.baudRate, 19200u);
    EXPECT_EQ(plan.newAddress, 5);
    // 4096 calibration without the tick, 8177 a backup command, 8181 the
    // firmware version (read-only and a command-page row).
    std::map<int32_t, SkipKind> reasons;
    for (const RestoreSkip& skip : plan.skipped) reasons[skip.param.address] = skip.reason.kind;
    // A std::map iterates in key order, so exactly these three rows were skipped, each for the
    // reason shown.
    EXPECT_THAT(reasons, ElementsAre(std::pair{4096, SkipKind::Calibration},
                                     std::pair{8177, SkipKind::BackupCommand},
                                     std::pair{8181, SkipKind::ReadOnly}));

    NullOperationContext context;
    const RestoreReport report = ExecuteRestore(module.Link(), plan, context);
    EXPECT_EQ(report.result, kConfigOk);
    // 524 and 531 were read back and verified; the link rows 17 and 16 were only written.
    EXPECT_EQ(report.Count(WriteState::Verified), 2);
    EXPECT_EQ(report.Count(WriteState::Written), 2);
    // The two link rows go last, 17 before 16.
    EXPECT_THAT(WrittenAddresses(module.Since()), ElementsAre(524, 531, 17, 16));
    // The written rows were read back, the link rows were not.
    const auto record = module.Since();
    // Registers 1048, 1062, 34 and 32 belong to addresses 524, 531, 17 and 16; the test reg > 100
    // picks out the two ordinary rows.
    for (int reg : {1048, 1062, 34, 32}) {
        const bool readBack = std::any_of(record.begin(), record.end(), [&](const auto& r) {
            return r.fn == 103 && r.start == reg && r.count == 2;
        });
        EXPECT_EQ(readBack, reg > 100) << reg;
    }
}

// The catalogue's names in English for the length of a test.
class EnglishNames {
  public:
    // The language is global, so the destructor puts back Chinese even when a check fails, keeping
    // later tests on Chinese names.
    EnglishNames() { SetCatalogueLanguage(CatalogueLanguage::English); }
    ~EnglishNames() { SetCatalogueLanguage(CatalogueLanguage::Chinese); }
};

// Pairs keep the plan's order, so comparing two of these lists also compares the order of writes.
std::vector<std::pair<int32_t, double>> WritesOf(const RestorePlan& plan) {
    std::vector<std::pair<int32_t, double>> writes;
    for (const RestoreWrite& w : plan.writes) writes.emplace_back(w.param.address, w.param.value);
    return writes;
}

// Keyed by address, so two plans compare equal here regardless of the order of their skips.
std::map<int32_t, SkipKind> SkipsOf(const RestorePlan& plan) {
    std::map<int32_t, SkipKind> skips;
    for (const RestoreSkip& skip : plan.skipped) skips[skip.param.address] = skip.reason.kind;
    return skips;
}

TEST_F(ConfigModuleTest, FilesSavedInEitherLanguageCompareEqualAndRestoreAlike) {
    const ConfigSnapshot chinese = SavedFileOf(kSourceModule);
    StartModule({"--firmware", "137"});
    // Declared after the Chinese file was saved, so only the second save and the preparations
    // below run with English names.
    EnglishNames english;
    const ConfigSnapshot inEnglish = SavedFileOf(kSourceModule);
    // The page texts beside the values follow the language; nothing else does.
    ASSERT_NE(inEnglish.Find(524), nullptr);
    EXPECT_EQ(inEnglish.Find(524)->group, "Input 1");
    EXPECT_EQ(inEnglish.Find(524)->name, "Digital filter constant--LB");
    EXPECT_EQ(chinese.Find(524)->group, "输入1");
    // Group and name texts differ between the files, but the comparison ignores them and finds no
    // difference.
    EXPECT_TRUE(CompareConfigs(chinese, inEnglish).empty());

    // Prepared with the English names in force, both files plan the same
    // writes and skips; the backup page's commands stay unwritten.
    const RestorePlan fromChinese = Prepare(chinese);
    const RestorePlan fromEnglish = Prepare(inEnglish);
    EXPECT_EQ(WritesOf(fromChinese), WritesOf(fromEnglish));
    EXPECT_EQ(SkipsOf(fromChinese), SkipsOf(fromEnglish));
    EXPECT_EQ(SkipsOf(fromEnglish)[8177], SkipKind::BackupCommand);

    // The English file restored, the Chinese one finds nothing left to write.
    NullOperationContext context;
    EXPECT_EQ(ExecuteRestore(module.Link(), fromEnglish, context).result, kConfigOk);
    // The module already holds every value from the English file, so preparing the Chinese one
    // finds nothing to write.
    SetCatalogueLanguage(CatalogueLanguage::Chinese);
    EXPECT_TRUE(Prepare(chinese).writes.empty());
}

TEST_F(ConfigModuleTest, AValueOutsideItsRangeIsSkippedWithTheReasonAndNeverSent) {
    // 输入1: 516 零点修正--IA (-999.999 to 999.999), 523 小信号切除系数--CU (0 to
    // 0.25), 524 数字滤波常数--LB (1 to 999), 518 输入信号类型--IT (options 0 to
    // 25); 输入2: the same rows at 530, 537, 538, 532, with 531 满度修正系数--FI.
    ConfigSnapshot file =
        SavedFileOf({"--set", "516=-1000", "--set", "523=1.25", "--set", "524=1000", "--set",
                     "518=26", "--set", "530=999.999", "--set", "531=1.5", "--set", "538=999",
                     "--set", "532=25", "--set", "537=1.25"});
    ASSERT_NE(file.Find(537), nullptr);
    // A module that reports 输入2's CU read-only (as some firmware does).
    for (ConfigParam& param : file.params)
        if (param.address == 537) param.readOnly = true;
    StartModule({});

    const RestorePlan plan = Prepare(file);
    std::map<int32_t, SkipReason> skipped;
    for (const RestoreSkip& skip : plan.skipped) skipped[skip.param.address] = skip.reason;
    // The value and the range each skip reason must report.
    const struct {
        int32_t address;
        double value;
        double low;
        double high;
    } outside[] = {{516, -1000, -999.999, 999.999}, {523, 1.25, 0, 0.25}, {524, 1000, 1, 999}};
    for (const auto& o : outside) {
        // A missing address yields a default-built reason, so the kind check fails instead of the
        // lookup crashing.
        const SkipReason& reason = skipped[o.address];
        EXPECT_EQ(reason.kind, SkipKind::OutOfRange) << o.address;
        EXPECT_EQ(reason.range.kind, RangeKind::OutOfRange) << o.address;
        EXPECT_DOUBLE_EQ(reason.range.value, o.value) << o.address;
        EXPECT_DOUBLE_EQ(reason.range.low, o.low) << o.address;
        EXPECT_DOUBLE_EQ(reason.range.high, o.high) << o.address;
    }
    // 26 options run from 0 to 25, so value 26 names no option.
    EXPECT_EQ(skipped[518].kind, SkipKind::OutOfRange);
    EXPECT_EQ(skipped[518].range.kind, RangeKind::NoSuchOption);
    EXPECT_EQ(skipped[518].range.value, 26);
    EXPECT_EQ(skipped[518].range.optionCount, 26);
    EXPECT_EQ(skipped[537].kind, SkipKind::ReadOnly);  // read-only: compared, not judged
    std::vector<int32_t> planned;
    for (const RestoreWrite& write : plan.writes) planned.push_back(write.param.address);
    // 530 and 538 sit at their maximums and 532 at the last option, so all three are in range; 531
    // carries 1.5.
    EXPECT_THAT(planned, ElementsAre(530, 531, 532, 538));  // at the edges: in range

    NullOperationContext context;
    EXPECT_EQ(ExecuteRestore(module.Link(), plan, context).result, kConfigOk);
    EXPECT_THAT(WrittenAddresses(module.Since()), ElementsAre(530, 531, 532, 538));
    std::vector<int32_t> differing;
    // After the restore only the skipped rows still differ, 537 among them because read-only rows
    // are never written.
    for (const ConfigDifference& d : CompareConfigs(Save(), file)) differing.push_back(d.address);
    EXPECT_THAT(differing, ElementsAre(516, 518, 523, 524, 537));
}

TEST_F(ConfigModuleTest, CalibrationIsRestoredOnlyWithTheTick) {
    const ConfigSnapshot file = SavedFileOf({"--set", "4096=200", "--set", "524=10"});
    StartModule({});
    // With calibration ticked, the 4096 calibration row is written after 524.
    RestorePlan plan = Prepare(file, true);
    NullOperationContext context;
    EXPECT_EQ(ExecuteRestore(module.Link(), plan, context).result, kConfigOk);
    EXPECT_THAT(WrittenAddresses(module.Since()), ElementsAre(524, 4096));
    // No difference remains, calibration included.
    EXPECT_TRUE(CompareConfigs(Save(), file).empty());
}

TEST_F(ConfigModuleTest, AForeignFileIsRefusedWithNothingSent) {
    ConfigSnapshot file = SavedFileOf({"--set", "524=10"});
    StartModule({});
    struct {
        const char* identity;
        int32_t firmware;
        const char* catalogue;
        RefusalKind refusal;
    } const cases[] = {{"KVT743-136", 136, "newer", RefusalKind::OtherModel},
                       {"KVT742-134", 134, "older", RefusalKind::OtherCatalogue}};
    for (const auto& c : cases) {
        file.identity = c.identity;
        file.firmware = c.firmware;
        file.catalogue = c.catalogue;
        RestorePlan plan;
        NullOperationContext context;
        // Marked per case, so an empty Since() shows that refusing sent nothing at all.
        module.Mark();
        EXPECT_EQ(PrepareRestore(module.Link(), module.info, module.Line(), file, {}, {}, context,
                                 &plan, nullptr),
                  kConfigRefused);
        EXPECT_EQ(plan.refusal.kind, c.refusal) << c.identity;
        EXPECT_EQ(plan.refusal.fileIdentity, c.identity);
        EXPECT_EQ(plan.refusal.moduleIdentity, "KVT742-136");
        EXPECT_EQ(plan.refusal.fileFirmware, c.firmware);
        EXPECT_EQ(plan.refusal.moduleFirmware, 136);
        EXPECT_TRUE(module.Since().empty());
    }
}

TEST_F(ConfigModuleTest, CancelMidRestoreStopsAndSaysWhatWasWritten) {
    const ConfigSnapshot file = SavedFileOf({"--set", "524=10", "--set", "531=1.5"});
    StartModule({});
    const RestorePlan plan = Prepare(file);
    // Only 524 and 531 differ from the target's defaults.
    ASSERT_EQ(plan.writes.size(), 2u);
    CountingContext context(1);  // cancelled once the first write was announced
    const RestoreReport report = ExecuteRestore(module.Link(), plan, context);
    EXPECT_EQ(report.result, kConfigCancelled);
    // 531 was never sent.
    EXPECT_THAT(WrittenAddresses(module.Since()), ElementsAre(524));
    ASSERT_EQ(report.items.size(), 2u);
    EXPECT_EQ(report.items[0].param.address, 524);
    EXPECT_EQ(report.items[0].state, WriteState::Verified);
    // Rows never reached stay Pending.
    EXPECT_EQ(report.items[1].state, WriteState::Pending);
}

TEST_F(ConfigModuleTest, AFailedWriteStopsTheRestoreAndNamesWhatWasWritten) {
    const ConfigSnapshot file =
        SavedFileOf({"--set", "524=10", "--set", "531=1.5", "--set", "17=3"});
    // Register 1062 (531): answered for the status and value reads, then refused.
    StartModule({"--exception", "1062:4", "--exception-skip", "2", "--exception-times", "1"});
    // Preparing reads 531's status and value, which use up the two skipped requests; the write is
    // the next request to touch 1062, and it is refused once.
    const RestorePlan plan = Prepare(file);
    ASSERT_EQ(plan.writes.size(), 3u);
    NullOperationContext context;
    const RestoreReport report = ExecuteRestore(module.Link(), plan, context);
    EXPECT_EQ(report.result, kConfigWriteFailed);
    // 531 appears because its write went out on the line even though the module refused it.
    EXPECT_THAT(WrittenAddresses(module.Since()), ElementsAre(524, 531));
    EXPECT_EQ(report.items[0].state, WriteState::Verified);
    EXPECT_EQ(report.items[1].state, WriteState::Failed);
    // Exception 4, the module's own refusal of the write.
    EXPECT_EQ(report.items[1].outcome.result, kWriteValueFailed);
    EXPECT_EQ(report.items[1].outcome.lineResult, 4);
    // 17 was never attempted once the restore stopped.
    EXPECT_EQ(report.items[2].state, WriteState::Pending);
}

}  // namespace
}  // namespace tarvo::test
