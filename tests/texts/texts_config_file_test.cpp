// What both fronts say about a configuration file that cannot be read or
// written: each problem of a damaged file, with its place, in one sentence.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "module/ConfigFile.h"
#include "paramdb/ParamDb.h"
#include "support/ConfigSample.h"
#include "texts/ConfigFileTexts.h"

namespace tarvo::test {
namespace {

using Edit = std::function<void(QJsonObject&)>;

// QJsonObject hands out copies, so the nested object is taken out, changed and written back; a
// missing object comes back as one holding just `key`.
void Set(QJsonObject& root, const char* object, const char* key, const QJsonValue& value) {
    QJsonObject o = root[object].toObject();
    o[key] = value;
    root[object] = o;
}

// The same copy, change and write-back, one level deeper: the parameters array, then its entry at
// zero-based `index`.
void EditParam(QJsonObject& root, int index, const char* key, const QJsonValue& value) {
    QJsonArray params = root["parameters"].toArray();
    QJsonObject param = params[index].toObject();
    param[key] = value;
    params[index] = param;
    root["parameters"] = params;
}

// Serialises the small sample, applies the edit and parses the result again; an empty string means
// the edited file was still accepted, so a case whose edit damages nothing fails with an empty
// actual text.
std::string TextOfEditedFile(const Edit& edit) {
    QJsonObject root = QJsonDocument::fromJson(ConfigToJson(SmallSnapshot())).object();
    edit(root);
    ConfigSnapshot read;
    ConfigFileError error;
    if (ConfigFromJson(QJsonDocument(root).toJson(), &read, &error) == kConfigOk) return {};
    return ConfigFileErrorText(error);
}

// Each sentence names its place: a top-level key, a section, or a parameter by one-based number
// (index 1 is 第2个), with its address added once the address itself was read. The integer cases
// show both ends of the range: 4294967296 is above 2147483647 and -3e9 below -2147483648.
TEST(ConfigFileTexts, NameEachProblemOfADamagedFileWithItsPlace) {
    const struct {
        Edit edit;
        const char* text;
    } cases[] = {
        {[](QJsonObject& r) { r["formatVersion"] = 2; },
         "配置文件有误：不支持的文件格式版本2（本软件读取版本1）"},
        {[](QJsonObject& r) { r.remove("format"); },
         "配置文件有误：不是TARVO-MAX参数配置文件（缺少“format”: \"tarvo-max-config\"）"},
        {[](QJsonObject& r) { r["formatVersion"] = 1.5; },
         "配置文件有误：“formatVersion”应为0到1000000的整数，文件中为1.5"},
        {[](QJsonObject& r) { r["accessLevel"] = true; }, "配置文件有误：“accessLevel”应为数字"},
        {[](QJsonObject& r) { r["parameters"] = 3; }, "配置文件有误：“parameters”应为数组"},
        {[](QJsonObject& r) { r["line"] = 3; }, "配置文件有误：“line”应为对象"},
        {[](QJsonObject& r) { Set(r, "line", "port", 3); },
         "配置文件有误：通讯设置：“port”应为文字"},
        {[](QJsonObject& r) { Set(r, "line", "baudRate", 1e12); },
         "配置文件有误：通讯设置：“baudRate”应为1到10000000的整数，文件中为1e+12"},
        {[](QJsonObject& r) { Set(r, "line", "parity", "X"); },
         "配置文件有误：通讯设置：“parity”应为N、O或E，文件中为“X”"},
        {[](QJsonObject& r) { Set(r, "module", "catalogue", "older"); },
         "配置文件有误：仪表信息：参数表“older”与固件版本136不符（应为“newer”）"},
        {[](QJsonObject& r) { Set(r, "module", "channels", 9); },
         "配置文件有误：仪表信息：“channels”应为1到8的整数，文件中为9"},
        {[](QJsonObject& r) {
             // The second entry becomes a plain number; with no object there is no address to
             // read, so the place carries none.
             QJsonArray a = r["parameters"].toArray();
             a[1] = 3;
             r["parameters"] = a;
         },
         "配置文件有误：第2个参数不是对象"},
        {[](QJsonObject& r) { EditParam(r, 1, "address", "518"); },
         "配置文件有误：第2个参数：“address”应为数字"},
        {[](QJsonObject& r) { EditParam(r, 1, "address", 0); },
         "配置文件有误：第2个参数：“address”应为1到65535的整数，文件中为0"},
        {[](QJsonObject& r) { EditParam(r, 2, "value", "10"); },
         "配置文件有误：第3个参数（地址524）：“value”应为数字"},
        {[](QJsonObject& r) { EditParam(r, 1, "kind", QJsonValue()); },
         "配置文件有误：第2个参数（地址518）：“kind”应为文字"},
        {[](QJsonObject& r) { EditParam(r, 1, "kind", "foo"); },
         "配置文件有误：第2个参数（地址518）：未知的种类“foo”"},
        {[](QJsonObject& r) { EditParam(r, 0, "address", 20); },
         "配置文件有误：第1个参数（地址20）：此地址不在固件版本136的参数表中"},
        {[](QJsonObject& r) { EditParam(r, 2, "value", 1.5); },
         "配置文件有误：第3个参数（地址524）：值应为整数，文件中为1.5"},
        {[](QJsonObject& r) { EditParam(r, 2, "value", 4294967296.0); },
         "配置文件有误：第3个参数（地址524）：值4294967296超出整数的范围（-"
         "2147483648到2147483647）"},
        {[](QJsonObject& r) { EditParam(r, 1, "value", -3e9); },
         "配置文件有误：第2个参数（地址518）：值-3000000000超出整数的范围（-"
         "2147483648到2147483647）"},
        {[](QJsonObject& r) { EditParam(r, 0, "value", 1e39); },
         "配置文件有误：第1个参数（地址516）：值1e+39超出单精度浮点数的范围"},
        {[](QJsonObject& r) { EditParam(r, 2, "kind", "real"); },
         "配置文件有误：第3个参数（地址524）：种类应为“integer”，文件中为“real”"},
        {[](QJsonObject& r) { EditParam(r, 3, "address", 518); },
         "配置文件有误：第4个参数：地址518重复出现"},
        {[](QJsonObject& r) { EditParam(r, 0, "status", 3); },
         "配置文件有误：第1个参数（地址516）：“status”应为对象"},
        {[](QJsonObject& r) {
             // The number 1 is not taken as a boolean: the text asks for true or false.
             EditParam(r, 0, "status", QJsonObject{{"readOnly", 1}});
         },
         "配置文件有误：第1个参数（地址516）：状态中“readOnly”应为true或false"},
        {[](QJsonObject& r) {
             // readOnly and hidden are valid, so decimals is the problem reported; 8 is one above
             // the allowed 0 to 7.
             EditParam(r, 0, "status",
                       QJsonObject{{"readOnly", false}, {"hidden", false}, {"decimals", 8}});
         },
         "配置文件有误：第1个参数（地址516）：状态中“decimals”应为0到7的整数，文件中为8"},
    };
    // EXPECT rather than ASSERT, so every wrong sentence is reported in one run.
    for (const auto& c : cases) EXPECT_EQ(TextOfEditedFile(c.edit), c.text);
}

// Inputs that are no JSON object: an array, nothing at all, and a truncated object. The offset
// counts bytes: "{\"format\": 1" is 12 bytes long, so the error sits at its end, after Qt's own
// reason.
TEST(ConfigFileTexts, NameADocumentThatIsNoConfigurationAtAll) {
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"[1, 2]", "配置文件有误：内容不是一个JSON对象"},
        {"", "配置文件有误：不是有效的JSON（第0字节处：illegal value）"},
        {"{\"format\": 1",
         "配置文件有误：不是有效的JSON（第12字节处：invalid termination by number）"},
    };
    for (const auto& c : cases) {
        ConfigSnapshot read;
        ConfigFileError error;
        // The ASSERT stops the test when a document is accepted or gets another code, before its
        // error text would be compared.
        ASSERT_EQ(ConfigFromJson(c.bytes, &read, &error), kConfigBadFile) << c.text;
        EXPECT_EQ(ConfigFileErrorText(error), c.text);
    }
    // Too large a file is built directly, with no file to read; the byte count appears in the
    // sentence as given.
    FileProblem large;
    large.kind = FileProblemKind::TooLarge;
    large.number = 17825792;
    // An empty failure comes first, the problem second, so only the problem is put into words.
    EXPECT_EQ(ConfigFileErrorText({{}, large}), "配置文件有误：文件过大（17825792字节）");
}

TEST(ConfigFileTexts, SayWhichStepOfReadingOrSavingFailedWithTheSystemsReason) {
    const struct {
        FileFailure failure;
        const char* text;
    } cases[] = {
        {{FileStep::Open, false, "No such file or directory"},
         "无法打开文件：No such file or directory"},
        {{FileStep::Read, false, "Input/output error"}, "读取文件失败：Input/output error"},
        {{FileStep::Create, false, "Permission denied"}, "无法创建文件：Permission denied"},
        {{FileStep::Write, false, "Unknown error"}, "写入文件失败：Unknown error"},
        {{FileStep::Write, true, "No space left on device"},
         "写入文件失败：磁盘空间不足或设备不可用"},
        {{FileStep::Save, true, ""}, "保存文件失败：磁盘空间不足或设备不可用"},
    };
    // Only a failure, with an empty problem; when the flag is true the system's reason gives way
    // to the sentence about disk space or an unavailable device, even when the reason is empty, as
    // in the Save case.
    for (const auto& c : cases) EXPECT_EQ(ConfigFileErrorText({c.failure, {}}), c.text);
}

}  // namespace
}  // namespace tarvo::test
