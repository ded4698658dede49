// Configuration files without a module: what is written, what is read back,
// and every kind of bad file refused with a message naming its first problem.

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

namespace tarvo::test {
namespace {

ConfigParam Param(const char* group, const char* name, int32_t address, ParamKind kind,
                  double value, const char* text) {
    ConfigParam p;
    p.group = group;
    p.name = name;
    p.address = address;
    p.kind = kind;
    p.value = value;
    p.text = text;
    p.decimals = kind == ParamKind::Real ? 3 : 0;
    return p;
}

// A small file of the newer catalogue (firmware 136).
ConfigSnapshot SmallSnapshot() {
    ConfigSnapshot s;
    s.toolVersion = "1.0";
    s.savedAt = "2026-12-13T03:30:00+08:00";
    s.line = {"COM100", {19200, Parity::Even, 1, 8}, 1};
    s.identity = "KVT742-136";
    s.firmware = 136;
    s.channelCount = 8;
    s.catalogue = "newer";
    s.accessLevel = 4;
    s.params = {Param("输入1", "零点修正--IA", 516, ParamKind::Real, 0.1, "0.100"),
                Param("输入1", "输入信号类型--IT", 518, ParamKind::Enumeration, 15, "4-20mA"),
                Param("输入1", "数字滤波常数--LB", 524, ParamKind::Integer, 10, "10"),
                Param("通讯", "通讯波特率--BAVD", 17, ParamKind::Enumeration, 3, "19.2Kbps")};
    s.params[3].readOnly = true;
    return s;
}

TEST(ConfigFile, RoundTripKeepsEveryFieldAndRealsExactToTheFloat) {
    const ConfigSnapshot saved = SmallSnapshot();
    ConfigSnapshot read;
    std::string error;
    ASSERT_EQ(ConfigFromJson(ConfigToJson(saved), &read, &error), kConfigOk) << error;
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
        EXPECT_EQ(ConfigParamWireValue(read.params[i]), ConfigParamWireValue(saved.params[i]));
    }
    // A text that disagrees with its value (a hand-edited file) is the page's text again.
    ConfigSnapshot edited = saved;
    edited.params[3].value = 4;
    ASSERT_EQ(ConfigFromJson(ConfigToJson(edited), &read, &error), kConfigOk) << error;
    EXPECT_EQ(read.params[3].text, "38.4Kbps");
    // Written as people read numbers, not as the double nearest the float.
    EXPECT_TRUE(ConfigToJson(saved).contains("\"value\": 0.1\n"));
}

// The range a row's value is judged against: the options of an enumeration,
// the catalogue's minimum and maximum otherwise; `step` is one unit of the
// last decimal the row shows.
struct RowRange {
    double low = 0;
    double high = 0;
    double step = 1;
    bool real = false;
};

RowRange RangeOf(const ParamDescriptor& row) {
    const uint32_t kind = row.attributes & 0xF00;
    if (kind == kKindEnum || kind == kKindEnum2) return {0, CatalogueOptionCount(row) - 1.0, 1};
    if (kind != kKindReal) return {double(row.minimum), double(row.maximum), 1};
    return {CatalogueRowMinimum(row), CatalogueRowMaximum(row),
            std::pow(10.0, -double((row.decimalWord >> 8) & 0xFF)), true};
}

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
    SCOPED_TRACE(std::to_string(firmware) + ", " + edge.what);
    CatalogueModule module(firmware);
    uint8_t count = 0;
    const ParamGroup* groups = CatalogueForVersion(firmware, &count);
    for (uint8_t g = 1; g < count; ++g) {
        if ((groups[g].flags & 0x0F) == kGroupParent) continue;
        for (uint8_t r = 0; r < groups[g].rowCount; ++r) {
            const ParamDescriptor& row = groups[g].firstRow[r];
            module.values[row.address] = static_cast<float>(edge.value(RangeOf(row)));
        }
    }
    ConfigSnapshot saved;
    std::string error;
    NullOperationContext context;
    ASSERT_EQ(
        ReadConfigSnapshot(ModuleLink{module, nullptr, 1, module.AccessCodeNow()}, module.Info(),
                           {"COM100", {19200, Parity::Even, 1, 8}, 1}, {}, context, &saved, &error),
        kConfigOk)
        << error;
    ASSERT_GT(saved.params.size(), 150u);  // every page of eight channels
    ASSERT_EQ(WriteConfigFile(path, saved, &error), kConfigOk) << error;

    ConfigSnapshot read;
    ASSERT_EQ(ReadConfigFile(path, &read, &error), kConfigOk) << error;
    EXPECT_TRUE(CompareConfigs(saved, read).empty());
    ASSERT_EQ(read.params.size(), saved.params.size());
    for (size_t i = 0; i < read.params.size(); ++i) {
        const ConfigParam& param = read.params[i];
        EXPECT_EQ(ConfigParamWireValue(param), module.values[param.address]) << param.address;
        EXPECT_EQ(param.text, saved.params[i].text) << param.address;
        EXPECT_EQ(param.readOnly, saved.params[i].readOnly) << param.address;
    }
}

TEST(ConfigFile, WhatASaveWritesReadsBackInBothCataloguesAtAndBeyondEveryRangeEdge) {
    QTemporaryDir dir;
    for (int32_t firmware : {kNewCatalogueVersion - 1, kNewCatalogueVersion + 1})
        for (const Edge& edge : kEdges)
            SaveAndReadBack(firmware, edge, dir.filePath("m.tarvo.json"));
}

using Edit = std::function<void(QJsonObject&)>;

void EditParam(QJsonObject& root, int index, const char* key, const QJsonValue& value) {
    QJsonArray params = root["parameters"].toArray();
    QJsonObject param = params[index].toObject();
    param[key] = value;
    params[index] = param;
    root["parameters"] = params;
}

struct BadFileCase {
    const char* what;
    Edit edit;
    const char* message;  // a fragment the message must hold
};

TEST(ConfigFile, RefusesBadFilesNamingTheFirstProblem) {
    const BadFileCase cases[] = {
        {"unknown format version", [](QJsonObject& r) { r["formatVersion"] = 2; },
         "不支持的文件格式版本2"},
        {"not our file", [](QJsonObject& r) { r.remove("format"); }, "不是TARVO-MAX参数配置文件"},
        {"value of the wrong type", [](QJsonObject& r) { EditParam(r, 2, "value", "10"); },
         "第3个参数（地址524）：“value”应为数字"},
        {"missing field", [](QJsonObject& r) { EditParam(r, 1, "kind", QJsonValue()); },
         "第2个参数（地址518）：“kind”应为文字"},
        {"address outside the catalogue", [](QJsonObject& r) { EditParam(r, 0, "address", 20); },
         "第1个参数（地址20）：此地址不在固件版本136的参数表中"},
        {"an older-catalogue address", [](QJsonObject& r) { EditParam(r, 0, "address", 4876); },
         "地址4876）：此地址不在"},
        {"value missing", [](QJsonObject& r) { EditParam(r, 2, "value", QJsonValue()); },
         "第3个参数（地址524）：“value”应为数字"},
        {"integer with a fraction", [](QJsonObject& r) { EditParam(r, 2, "value", 1.5); },
         "值应为整数，文件中为1.5"},
        {"integer no module holds", [](QJsonObject& r) { EditParam(r, 2, "value", 4294967296.0); },
         "第3个参数（地址524）：值4294967296超出整数的范围（-2147483648到2147483647）"},
        {"option number no module holds", [](QJsonObject& r) { EditParam(r, 1, "value", -3e9); },
         "第2个参数（地址518）：值-3000000000超出整数的范围"},
        {"real no float holds", [](QJsonObject& r) { EditParam(r, 0, "value", 1e39); },
         "第1个参数（地址516）：值1e+39超出单精度浮点数的范围"},
        {"kind not the catalogue's", [](QJsonObject& r) { EditParam(r, 2, "kind", "real"); },
         "种类应为“integer”"},
        {"duplicate address", [](QJsonObject& r) { EditParam(r, 3, "address", 518); },
         "第4个参数：地址518重复出现"},
        {"catalogue not the firmware's",
         [](QJsonObject& r) {
             QJsonObject m = r["module"].toObject();
             m["catalogue"] = "older";
             r["module"] = m;
         },
         "仪表信息：参数表“older”与固件版本136不符"},
        {"status of the wrong type",
         [](QJsonObject& r) { EditParam(r, 0, "status", QJsonObject{{"readOnly", 1}}); },
         "状态中“readOnly”应为true或false"},
        {"parameters not a list", [](QJsonObject& r) { r["parameters"] = 3; }, "“parameters”应为数组"},
        {"bad parity", [](QJsonObject& r) {
             QJsonObject l = r["line"].toObject();
             l["parity"] = "X";
             r["line"] = l;
         },
         "通讯设置：“parity”应为N、O或E"},
    };
    for (const BadFileCase& c : cases) {
        QJsonObject root = QJsonDocument::fromJson(ConfigToJson(SmallSnapshot())).object();
        c.edit(root);
        ConfigSnapshot read;
        std::string error;
        EXPECT_EQ(ConfigFromJson(QJsonDocument(root).toJson(), &read, &error), kConfigBadFile)
            << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ConfigFile, RefusesDamagedJsonAndOtherDocuments) {
    const QByteArray whole = ConfigToJson(SmallSnapshot());
    QByteArray notANumber = whole;
    notANumber.replace("\"value\": 0.1", "\"value\": NaN");
    QByteArray infinite = whole;
    infinite.replace("\"value\": 0.1", "\"value\": Infinity");
    QByteArray overflowing = whole;
    overflowing.replace("\"value\": 0.1", "\"value\": 1e999");
    ASSERT_NE(notANumber, whole);
    for (const QByteArray& bytes :
         {whole.left(whole.size() / 2), QByteArray("[1, 2]"), QByteArray(),
          QByteArray("\xff\xfe garbage"), notANumber, infinite, overflowing}) {
        ConfigSnapshot read;
        std::string error;
        EXPECT_EQ(ConfigFromJson(bytes, &read, &error), kConfigBadFile);
        EXPECT_EQ(error.rfind("配置文件有误：", 0), 0u) << error;
    }
}

class ConfigFileOnDisk : public ::testing::Test {
  protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(ConfigFileOnDisk, SavesWholeAndReadsBack) {
    const QString path = WithConfigSuffix(Path("模块A"));
    EXPECT_TRUE(path.endsWith(".tarvo.json"));
    EXPECT_EQ(WithConfigSuffix(path), path);
    std::string error;
    ASSERT_EQ(WriteConfigFile(path, SmallSnapshot(), &error), kConfigOk) << error;
    ConfigSnapshot read;
    ASSERT_EQ(ReadConfigFile(path, &read, &error), kConfigOk) << error;
    EXPECT_EQ(read.params.size(), 4u);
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
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const int32_t result = WriteConfigFile(path, SmallSnapshot(), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, kConfigFileError);
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.tarvo.json"});
}

TEST_F(ConfigFileOnDisk, SaysWhyAFileCannotBeSavedOrRead) {
    std::string error;
    EXPECT_EQ(WriteConfigFile(Path("missing/a.tarvo.json"), SmallSnapshot(), &error),
              kConfigFileError);
    EXPECT_EQ(error.rfind("无法创建文件：", 0), 0u) << error;
    ConfigSnapshot read;
    EXPECT_EQ(ReadConfigFile(Path("none.tarvo.json"), &read, &error), kConfigFileError);
    EXPECT_EQ(error.rfind("无法打开文件：", 0), 0u) << error;
}

}  // namespace
}  // namespace tarvo::test
