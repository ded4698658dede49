// Configuration files without a module: what is written, what is read back,
// and every kind of bad file refused with its first problem and where it lies.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <functional>

#include "CatalogueModule.h"
#include "module/CatalogueLookup.h"
#include "module/ConfigCompare.h"
#include "module/ConfigFile.h"
#include "module/ConfigSnapshot.h"
#include "paramdb/ParamDb.h"
#include "support/ConfigSample.h"

namespace tarvo {

// Failures show the problem's fields, not its bytes.
void PrintTo(const FileProblem& p, std::ostream* os) {
    *os << "{kind " << int(p.kind) << ", section " << int(p.section) << ", param " << p.paramIndex
        << " at " << p.address << (p.inStatus ? " status" : "") << ", key \"" << p.key << "\" "
        << int(p.expected) << ", " << p.low << ".." << p.high << ", value " << p.value
        << ", number " << p.number << ", found \"" << p.found << "\", kinds " << int(p.expectedKind)
        << "/" << int(p.foundKind) << ", firmware " << p.firmware << "}";
}

namespace test {
namespace {

// PrintToString finds the PrintTo above through the problem's namespace, so the message lists the
// problem's fields followed by the file-level reason.
std::string Describe(const ConfigFileError& error) {
    return ::testing::PrintToString(error.problem) + " " + error.file.reason;
}

// The small file as a module reports it: its rate read-only at this level.
ConfigSnapshot ModuleSnapshot() {
    // Marking one row read-only lets the round trip check that readOnly survives a true value as
    // well as a false one.
    ConfigSnapshot s = SmallSnapshot();
    s.params[3].readOnly = true;
    return s;
}

TEST(ConfigFile, RoundTripKeepsEveryFieldAndRealsExactToTheFloat) {
    const ConfigSnapshot saved = ModuleSnapshot();
    ConfigSnapshot read;
    ConfigFileError error;
    // Describe(error) is built only when the assertion fails.
    ASSERT_EQ(ConfigFromJson(ConfigToJson(saved), &read, &error), kConfigOk) << Describe(error);
    EXPECT_EQ(read.formatVersion, kConfigFormatVersion);
    EXPECT_EQ(read.savedAt, saved.savedAt);
    EXPECT_EQ(read.line.port, "COM100");
    EXPECT_EQ(read.line.format.baudRate, 19200u);
    EXPECT_EQ(read.line.format.parity, Parity::Even);
    EXPECT_EQ(read.identity, "KVT742-136");
    EXPECT_EQ(read.catalogue, "newer");
    EXPECT_EQ(read.accessLevel, 4);
    ASSERT_EQ(read.params.size(), saved.params.size());
    for (size_t i = 0; i < saved.params.size(); ++i) {
        EXPECT_EQ(read.params[i].name, saved.params[i].name);
        EXPECT_EQ(read.params[i].address, saved.params[i].address);
        EXPECT_EQ(read.params[i].kind, saved.params[i].kind);
        EXPECT_EQ(read.params[i].text, saved.params[i].text);
        EXPECT_EQ(read.params[i].readOnly, saved.params[i].readOnly);
        // The float that would be sent must match exactly, not merely the double stored in value.
        EXPECT_EQ(ConfigParamWireValue(read.params[i]), ConfigParamWireValue(saved.params[i]));
    }
    // A text that disagrees with its value (a hand-edited file) is the page's text again.
    ConfigSnapshot edited = saved;
    // The saved text is still the old option's text while the value now names option 4, so reading
    // back must rebuild the text from the value.
    edited.params[3].value = 4;
    ASSERT_EQ(ConfigFromJson(ConfigToJson(edited), &read, &error), kConfigOk) << Describe(error);
    EXPECT_EQ(read.params[3].text, "38.4Kbps");
    // Written as people read numbers, not as the double nearest the float.
    EXPECT_TRUE(ConfigToJson(saved).contains("\"value\": 0.1\n"));
}

// The range a row's value is judged against: the options of an enumeration,
// the catalogue's minimum and maximum otherwise; `step` is one unit of the
// last decimal the row shows.
struct RowRange {
    // Bounds are doubles so that real minimums and maximums and ±FLT_MAX fit without loss.
    double low = 0;
    double high = 0;
    // One unit of the last shown decimal: 1 for integer and option rows, 0.001 for a real row with
    // three decimals.
    double step = 1;
    // Only real rows take ±FLT_MAX as the extremes a module holds; the others take ±2^31.
    bool real = false;
};

// The kind comes from bits 8 to 11 of attributes. An enumeration with 26 options gives 0 to 25 in
// steps of 1. A real row with decimals byte 3 (bits 8 to 15 of decimalWord) gives step 10^-3 =
// 0.001.
RowRange RangeOf(const ParamDescriptor& row) {
    const uint32_t kind = row.attributes & 0xF00;
    if (kind == kKindEnum || kind == kKindEnum2) return {0, CatalogueOptionCount(row) - 1.0, 1};
    // Neither enumeration nor real: the row's own integer minimum and maximum, step 1.
    if (kind != kKindReal) return {double(row.minimum), double(row.maximum), 1};
    return {CatalogueRowMinimum(row), CatalogueRowMaximum(row),
            std::pow(10.0, -double((row.decimalWord >> 8) & 0xFF)), true};
}

// Pairs a label for failure traces with a function that turns a row's range into the value that
// row is given.
struct Edge {
    const char* what;
    double (*value)(const RowRange&);
};

// 2^31 is the float nearest the largest 32-bit whole number.
const Edge kEdges[] = {
    {"at the minimum", [](const RowRange& r) { return r.low; }},
    {"at the maximum", [](const RowRange& r) { return r.high; }},
    {"one step below the minimum", [](const RowRange& r) { return r.low - r.step; }},
    {"one step above the maximum", [](const RowRange& r) { return r.high + r.step; }},
    {"the lowest a module holds",
     [](const RowRange& r) { return r.real ? -double(FLT_MAX) : -2147483648.0; }},
    {"the highest a module holds",
     [](const RowRange& r) { return r.real ? double(FLT_MAX) : 2147483648.0; }},
};

// A module of `firmware` whose every row holds the value of `edge`, saved to a
// file, then that file read back: accepted, with the float each row held and
// the text its page shows.
void SaveAndReadBack(int32_t firmware, const Edge& edge, const QString& path) {
    // Every failure inside this call carries the firmware and the edge's label.
    SCOPED_TRACE(std::to_string(firmware) + ", " + edge.what);
    // Constructing the module builds the parameter index for this firmware before the catalogue is
    // walked.
    CatalogueModule module(firmware);
    uint8_t count = 0;
    const ParamGroup* groups = CatalogueForVersion(firmware, &count);
    // Group 0 is not visited, and groups whose low four flag bits equal kGroupParent are passed
    // over; every row of the remaining groups gets the edge's value.
    for (uint8_t g = 1; g < count; ++g) {
        if ((groups[g].flags & 0x0F) == kGroupParent) continue;
        for (uint8_t r = 0; r < groups[g].rowCount; ++r) {
            const ParamDescriptor& row = groups[g].firstRow[r];
            // Computed as a double, then rounded to the float the module holds; that float, not
            // the double, is what the read-back must reproduce.
            module.values[row.address] = static_cast<float>(edge.value(RangeOf(row)));
        }
    }
    ConfigSnapshot saved;
    NullOperationContext context;
    // A null caller window is enough here, since the fake module ignores the caller; slave 1 and
    // the module's own access code match what it was built with.
    ASSERT_EQ(
        ReadConfigSnapshot(ModuleLink{module, nullptr, 1, module.AccessCodeNow()}, module.Info(),
                           {"COM100", {19200, Parity::Even, 1, 8}}, {}, context, &saved, nullptr),
        kConfigOk);
    ASSERT_GT(saved.params.size(), 150u);  // every page of eight channels
    ConfigFileError error;
    // Every call writes to the same path, so each save replaces the one before.
    ASSERT_EQ(WriteConfigFile(path, saved, &error), kConfigOk) << Describe(error);

    ConfigSnapshot read;
    ASSERT_EQ(ReadConfigFile(path, &read, &error), kConfigOk) << Describe(error);
    // No parameter may differ between what was saved and what the file gives back.
    EXPECT_TRUE(CompareConfigs(saved, read).empty());
    ASSERT_EQ(read.params.size(), saved.params.size());
    for (size_t i = 0; i < read.params.size(); ++i) {
        const ConfigParam& param = read.params[i];
        // Exact float equality, even one step outside a range and at ±FLT_MAX.
        EXPECT_EQ(ConfigParamWireValue(param), module.values[param.address]) << param.address;
        EXPECT_EQ(param.text, saved.params[i].text) << param.address;
        EXPECT_EQ(param.readOnly, saved.params[i].readOnly) << param.address;
    }
}

// One firmware on each side of kNewCatalogueVersion, so both catalogues are covered, each with all
// six edges: twelve save-and-read cycles.
TEST(ConfigFile, WhatASaveWritesReadsBackInBothCataloguesAtAndBeyondEveryRangeEdge) {
    QTemporaryDir dir;
    for (int32_t firmware : {kNewCatalogueVersion - 1, kNewCatalogueVersion + 1})
        for (const Edge& edge : kEdges)
            SaveAndReadBack(firmware, edge, dir.filePath("m.tarvo.json"));
}

using Edit = std::function<void(QJsonObject&)>;

// Qt JSON containers are values, so the nested array and object are copied out, changed and
// written back in turn; without the write-backs root would be unchanged. A default QJsonValue is
// null, which the cases use for a missing field.
void EditParam(QJsonObject& root, int index, const char* key, const QJsonValue& value) {
    QJsonArray params = root["parameters"].toArray();
    QJsonObject param = params[index].toObject();
    param[key] = value;
    params[index] = param;
    root["parameters"] = params;
}

using Kind = FileProblemKind;
using Section = FileSection;

// The expected problem is compared whole with ==, so any field a case leaves unset must come out
// at its default.
struct BadFileCase {
    const char* what;
    Edit edit;
    FileProblem problem;  // the first problem, whole
};

TEST(ConfigFile, RefusesBadFilesWithTheFirstProblemAndWhereItLies) {
    // In the snapshot's JSON, parameter indexes 0, 1 and 2 lie at addresses 516, 518 and 524;
    // index 3 is the read-only rate row.
    const BadFileCase cases[] = {
        {"unknown format version",
         [](QJsonObject& r) { r["formatVersion"] = 2; },
         {.kind = Kind::UnsupportedVersion, .number = 2}},
        {"not our file", [](QJsonObject& r) { r.remove("format"); }, {.kind = Kind::NotConfigFile}},
        {"value of the wrong type",
         [](QJsonObject& r) { EditParam(r, 2, "value", "10"); },
         {.kind = Kind::FieldWrongType,
          .section = Section::Param,
          .paramIndex = 2,
          .address = 524,
          .key = "value",
          .expected = FieldType::Number}},
        {"missing field",
         [](QJsonObject& r) { EditParam(r, 1, "kind", QJsonValue()); },
         {.kind = Kind::FieldWrongType,
          .section = Section::Param,
          .paramIndex = 1,
          .address = 518,
          .key = "kind",
          .expected = FieldType::Text}},
        {"address outside the catalogue",
         [](QJsonObject& r) { EditParam(r, 0, "address", 20); },
         {.kind = Kind::NotInCatalogue, .section = Section::Param, .address = 20, .firmware = 136}},
        {"an older-catalogue address",
         [](QJsonObject& r) { EditParam(r, 0, "address", 4876); },
         {.kind = Kind::NotInCatalogue,
          .section = Section::Param,
          .address = 4876,
          .firmware = 136}},
        {"address not a whole number",
         [](QJsonObject& r) { EditParam(r, 1, "address", 518.5); },
         {.kind = Kind::FieldOutOfRange,
          .section = Section::Param,
          .paramIndex = 1,
          .key = "address",
          .low = 1,
          .high = 65535,
          .value = 518.5}},
        {"value missing",
         [](QJsonObject& r) { EditParam(r, 2, "value", QJsonValue()); },
         {.kind = Kind::FieldWrongType,
          .section = Section::Param,
          .paramIndex = 2,
          .address = 524,
          .key = "value",
          .expected = FieldType::Number}},
        {"integer with a fraction",
         [](QJsonObject& r) { EditParam(r, 2, "value", 1.5); },
         {.kind = Kind::NotWhole,
          .section = Section::Param,
          .paramIndex = 2,
          .address = 524,
          .value = 1.5}},
        {"integer no module holds",
         [](QJsonObject& r) { EditParam(r, 2, "value", 4294967296.0); },
         {.kind = Kind::IntegerTooLarge,
          .section = Section::Param,
          .paramIndex = 2,
          .address = 524,
          .value = 4294967296.0}},
        {"option number no module holds",
         [](QJsonObject& r) { EditParam(r, 1, "value", -3e9); },
         {.kind = Kind::IntegerTooLarge,
          .section = Section::Param,
          .paramIndex = 1,
          .address = 518,
          .value = -3e9}},
        {"real no float holds",
         [](QJsonObject& r) { EditParam(r, 0, "value", 1e39); },
         {.kind = Kind::RealTooLarge, .section = Section::Param, .address = 516, .value = 1e39}},
        {"kind not the catalogue's",
         [](QJsonObject& r) { EditParam(r, 2, "kind", "real"); },
         {.kind = Kind::WrongKind,
          .section = Section::Param,
          .paramIndex = 2,
          .address = 524,
          .expectedKind = ParamKind::Integer,
          .foundKind = ParamKind::Real}},
        {"unknown kind",
         [](QJsonObject& r) { EditParam(r, 2, "kind", "foo"); },
         {.kind = Kind::UnknownKind,
          .section = Section::Param,
          .paramIndex = 2,
          .address = 524,
          .found = "foo"}},
        {"duplicate address",
         [](QJsonObject& r) { EditParam(r, 3, "address", 518); },
         {.kind = Kind::DuplicateAddress,
          .section = Section::Param,
          .paramIndex = 3,
          .number = 518}},
        {"parameter not an object",
         [](QJsonObject& r) {
             // The second parameter is replaced by a bare number, using the same
             // copy-and-write-back as EditParam.
             QJsonArray a = r["parameters"].toArray();
             a[1] = 3;
             r["parameters"] = a;
         },
         {.kind = Kind::ParamNotObject, .section = Section::Param, .paramIndex = 1}},
        {"catalogue not the firmware's",
         [](QJsonObject& r) {
             QJsonObject m = r["module"].toObject();
             m["catalogue"] = "older";
             r["module"] = m;
         },
         {.kind = Kind::WrongCatalogue,
          .section = Section::Module,
          .found = "older",
          .firmware = 136}},
        {"status of the wrong type",
         [](QJsonObject& r) {
             // readOnly given as the integer 1 where a Bool is expected; the problem records that
             // the field lies inside status.
             EditParam(r, 0, "status", QJsonObject{{"readOnly", 1}});
         },
         {.kind = Kind::FieldWrongType,
          .section = Section::Param,
          .address = 516,
          .inStatus = true,
          .key = "readOnly",
          .expected = FieldType::Bool}},
        {"parameters not a list",
         [](QJsonObject& r) { r["parameters"] = 3; },
         {.kind = Kind::FieldWrongType, .key = "parameters", .expected = FieldType::Array}},
        {"access level beyond 4",
         [](QJsonObject& r) { r["accessLevel"] = 5; },
         {.kind = Kind::FieldOutOfRange, .key = "accessLevel", .low = 0, .high = 4, .value = 5}},
        {"bad parity",
         [](QJsonObject& r) {
             QJsonObject l = r["line"].toObject();
             l["parity"] = "X";
             r["line"] = l;
         },
         {.kind = Kind::BadParity, .section = Section::Line, .found = "X"}},
        {"two problems: the first counts",
         [](QJsonObject& r) {
             // Both edits hit one parameter; the expected problem is the name's, so name is judged
             // before value.
             EditParam(r, 1, "name", 4);
             EditParam(r, 1, "value", "x");
         },
         {.kind = Kind::FieldWrongType,
          .section = Section::Param,
          .paramIndex = 1,
          .address = 518,
          .key = "name",
          .expected = FieldType::Text}},
    };
    for (const BadFileCase& c : cases) {
        // Each case starts from a fresh file, so edits never carry over from one case to the next.
        QJsonObject root = QJsonDocument::fromJson(ConfigToJson(ModuleSnapshot())).object();
        c.edit(root);
        ConfigSnapshot read;
        ConfigFileError error;
        EXPECT_EQ(ConfigFromJson(QJsonDocument(root).toJson(), &read, &error), kConfigBadFile)
            << c.what;
        EXPECT_EQ(error.problem, c.problem) << c.what;
        // A content problem leaves the file step at None, since no file-system step failed.
        EXPECT_EQ(error.file.step, FileStep::None) << c.what;
    }
}

TEST(ConfigFile, RefusesDamagedJsonAndOtherDocuments) {
    const QByteArray whole = ConfigToJson(ModuleSnapshot());
    QByteArray notANumber = whole;
    // NaN and Infinity are not JSON literals, and 1e999 overflows a double; each should make the
    // document fail to parse.
    notANumber.replace("\"value\": 0.1", "\"value\": NaN");
    QByteArray infinite = whole;
    infinite.replace("\"value\": 0.1", "\"value\": Infinity");
    QByteArray overflowing = whole;
    overflowing.replace("\"value\": 0.1", "\"value\": 1e999");
    // Proves the original text held "\"value\": 0.1", without which the three variants would equal
    // the good file; the other two replacements use the same match.
    ASSERT_NE(notANumber, whole);
    for (const QByteArray& bytes :
         {whole.left(whole.size() / 2), QByteArray("[1, 2]"), QByteArray(),
          QByteArray("\xff\xfe garbage"), notANumber, infinite, overflowing}) {
        ConfigSnapshot read;
        ConfigFileError error;
        EXPECT_EQ(ConfigFromJson(bytes, &read, &error), kConfigBadFile);
        // "[1, 2]" parses as JSON but is not an object, so either kind is accepted.
        EXPECT_TRUE(error.problem.kind == FileProblemKind::NotJson ||
                    error.problem.kind == FileProblemKind::NotAnObject)
            << Describe(error);
    }
}

class ConfigFileOnDisk : public ::testing::Test {
  protected:
    // The name goes in as UTF-8, so non-ASCII names such as 模块A work.
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The temporary directory and its contents go away with each fixture.
    QTemporaryDir dir;
};

TEST_F(ConfigFileOnDisk, SavesWholeAndReadsBack) {
    // The suffix is appended once, and applying it again changes nothing.
    const QString path = WithConfigSuffix(Path("模块A"));
    EXPECT_TRUE(path.endsWith(".tarvo.json"));
    EXPECT_EQ(WithConfigSuffix(path), path);
    ConfigFileError error;
    ASSERT_EQ(WriteConfigFile(path, ModuleSnapshot(), &error), kConfigOk) << Describe(error);
    ConfigSnapshot read;
    ASSERT_EQ(ReadConfigFile(path, &read, &error), kConfigOk) << Describe(error);
    EXPECT_EQ(read.params.size(), 4u);
    // Exactly one file remains, so the save left no temporary beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left
}

TEST_F(ConfigFileOnDisk, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    const QString path = Path("a.tarvo.json");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    // A file size limit makes the write fail as a full disk would (EFBIG).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process; with it ignored, a write past the limit
    // returns an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the restore below is allowed to raise it again.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ConfigFileError error;
    const int32_t result = WriteConfigFile(path, ModuleSnapshot(), &error);
    // The limit and handler are restored before any assertion, so a failed check cannot leave them
    // in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, kConfigFileError);
    EXPECT_EQ(error.file.step, FileStep::Write);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old content"));
    // Only the original name remains, holding its old bytes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.tarvo.json"});
}

TEST_F(ConfigFileOnDisk, SaysWhichStepOfSavingOrReadingFailedAndTheSystemsReason) {
    ConfigFileError error;
    // The directory "missing" does not exist, so creating the file fails.
    EXPECT_EQ(WriteConfigFile(Path("missing/a.tarvo.json"), ModuleSnapshot(), &error),
              kConfigFileError);
    EXPECT_EQ(error.file.step, FileStep::Create);
    EXPECT_FALSE(error.file.reason.empty());
    ConfigSnapshot read;
    error = {};
    // Nothing was read, so the problem kind stays None and only the file step and reason report
    // the failure.
    EXPECT_EQ(ReadConfigFile(Path("none.tarvo.json"), &read, &error), kConfigFileError);
    EXPECT_EQ(error.file.step, FileStep::Open);
    EXPECT_FALSE(error.file.reason.empty());
    EXPECT_EQ(error.problem.kind, FileProblemKind::None);

    // A file far larger than any configuration is bad content, not read at all.
    QFile big(Path("big.tarvo.json"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 17 × 1024 × 1024 = 17825792 bytes of zeros; the read refuses the file on its size and
    // reports that size in number.
    ASSERT_TRUE(big.resize(17 * 1024 * 1024));
    big.close();
    error = {};
    EXPECT_EQ(ReadConfigFile(big.fileName(), &read, &error), kConfigBadFile);
    EXPECT_EQ(error.problem.kind, FileProblemKind::TooLarge);
    EXPECT_EQ(error.problem.number, 17 * 1024 * 1024);
}

}  // namespace
}  // namespace test
}  // namespace tarvo
