#include "ConfigFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "CatalogueLookup.h"
#include "CellValue.h"
#include "WholeFile.h"

namespace tarvo {
namespace {

constexpr char kFormatName[] = "tarvo-max-config";
constexpr int kMaxAccessLevel = 4;
constexpr int kMaxDecimals = 7;
// A full level-4 file is about 60 KB; anything far larger is not one.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QJsonObject LineToJson(const ModuleLine& line) {
    return QJsonObject{{"port", Q(line.port)},
                       {"baudRate", double(line.format.baudRate)},
                       {"dataBits", line.format.dataBits},
                       {"parity", QString(QChar(ParityLetter(line.format.parity)))},
                       {"stopBits", line.format.stopBits},
                       {"slaveAddress", line.address}};
}

QJsonObject ParamToJson(const ConfigParam& param) {
    return QJsonObject{{"group", Q(param.group)},
                       {"name", Q(param.name)},
                       {"address", param.address},
                       {"kind", ParamKindName(param.kind)},
                       {"value", param.value},
                       {"text", Q(param.text)},
                       {"status", QJsonObject{{"readOnly", param.readOnly},
                                              {"hidden", param.hidden},
                                              {"decimals", param.decimals}}}};
}

// Reads a JSON object field by field, remembering the first problem.
class FieldReader {
  public:
    FieldReader(const QJsonObject& object, std::string where)
        : object_(object), where_(std::move(where)) {}

    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    void Fail(const std::string& what) {
        if (problem_.empty()) problem_ = where_ + what;
    }

    std::string String(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isString()) {
            Fail(Missing(key, value, "文字"));
            return {};
        }
        return value.toString().toStdString();
    }

    double Number(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isDouble()) {
            Fail(Missing(key, value, "数字"));
            return 0.0;
        }
        return value.toDouble();
    }

    // A whole number within low..high.
    int64_t Whole(const char* key, int64_t low, int64_t high) {
        const double number = Number(key);
        if (!Ok()) return 0;
        if (std::trunc(number) != number || number < double(low) || number > double(high)) {
            Fail("“" + std::string(key) + "”应为" + std::to_string(low) + "到" +
                 std::to_string(high) + "的整数，文件中为" + NumberText(number));
            return 0;
        }
        return static_cast<int64_t>(number);
    }

    bool Bool(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isBool()) {
            Fail(Missing(key, value, "true或false"));
            return false;
        }
        return value.toBool();
    }

    QJsonObject Object(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isObject()) Fail(Missing(key, value, "对象"));
        return value.toObject();
    }

    QJsonArray Array(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isArray()) Fail(Missing(key, value, "数组"));
        return value.toArray();
    }

    static std::string NumberText(double number) {
        return QString::number(number, 'g', 10).toStdString();
    }

  private:
    static std::string Missing(const char* key, const QJsonValue& value, const char* type) {
        if (value.isUndefined()) return "缺少“" + std::string(key) + "”";
        return "“" + std::string(key) + "”应为" + type;
    }

    QJsonObject object_;
    std::string where_;
    std::string problem_;
};

bool ReadLine(const QJsonObject& object, ModuleLine* line, std::string* problem) {
    FieldReader reader(object, "通讯设置：");
    line->port = reader.String("port");
    line->format.baudRate = static_cast<uint32_t>(reader.Whole("baudRate", 1, 10000000));
    line->format.dataBits = static_cast<uint8_t>(reader.Whole("dataBits", 5, 8));
    const std::string parity = reader.String("parity");
    if (reader.Ok() && (parity.size() != 1 || !ParityFromLetter(parity[0], &line->format.parity)))
        reader.Fail("“parity”应为N、O或E，文件中为“" + parity + "”");
    line->format.stopBits = static_cast<uint8_t>(reader.Whole("stopBits", 1, 2));
    line->address = static_cast<uint8_t>(reader.Whole("slaveAddress", 0, 255));
    *problem = reader.Problem();
    return reader.Ok();
}

bool ReadModule(const QJsonObject& object, ConfigSnapshot* snapshot, std::string* problem) {
    FieldReader reader(object, "仪表信息：");
    snapshot->identity = reader.String("identity");
    snapshot->firmware = static_cast<int32_t>(reader.Whole("firmware", 1, 999999));
    snapshot->channelCount = static_cast<uint8_t>(reader.Whole("channels", 1, 8));
    snapshot->catalogue = reader.String("catalogue");
    if (reader.Ok() && snapshot->catalogue != CatalogueName(snapshot->firmware)) {
        reader.Fail("参数表“" + snapshot->catalogue + "”与固件版本" +
                    std::to_string(snapshot->firmware) + "不符（应为“" +
                    CatalogueName(snapshot->firmware) + "”）");
    }
    *problem = reader.Problem();
    return reader.Ok();
}

// The largest magnitude a real may have: what still rounds to the largest
// float (whose saved text, 3.4028235e+38, lies just above it).
const double kLargestReal = double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);

// The value against the catalogue row: its kind, and a number a module can
// hold (a whole 32-bit number for integer and enumeration rows, a float for
// real rows). Not the row's range or options: modules hold values outside
// them (factory-set read-only values, older firmware), and what a save wrote
// must read back. A restore judges the range before it writes.
void CheckValue(const ConfigParam& param, const ParamDescriptor& row, FieldReader* reader) {
    const uint32_t kind = row.attributes & 0xF00;
    ParamKind expected = ParamKind::Integer;
    if (kind == kKindReal) expected = ParamKind::Real;
    if (kind == kKindEnum || kind == kKindEnum2) expected = ParamKind::Enumeration;
    if (param.kind != expected) {
        reader->Fail(std::string("种类应为“") + ParamKindName(expected) + "”，文件中为“" +
                     ParamKindName(param.kind) + "”");
        return;
    }
    const std::string value = FieldReader::NumberText(param.value);
    if (expected == ParamKind::Real) {
        if (!(std::fabs(param.value) < kLargestReal))
            reader->Fail("值" + value + "超出单精度浮点数的范围");
        return;
    }
    if (std::trunc(param.value) != param.value) {
        reader->Fail("值应为整数，文件中为" + value);
        return;
    }
    if (param.value < std::numeric_limits<int32_t>::min() ||
        param.value > std::numeric_limits<int32_t>::max()) {
        reader->Fail("值" + value + "超出整数的范围（-2147483648到2147483647）");
    }
}

// The text a page shows for the checked value, so the texts of a file never
// disagree with its values (an edited value keeps no stale text).
std::string ShownText(const ConfigParam& param, const ParamDescriptor& row) {
    if (param.kind == ParamKind::Enumeration) {
        const int option = static_cast<int>(param.value);
        if (option >= 0 && option < CatalogueOptionCount(row))
            return CatalogueOptionText(row, option);
        return std::to_string(option) + kNoOptionSuffix;
    }
    if (param.kind == ParamKind::Integer) return std::to_string(static_cast<int64_t>(param.value));
    // The float the module holds, as the page prints it.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, double{ConfigParamWireValue(param)},
                      std::chars_format::fixed, int(param.decimals));
    return error == std::errc() ? std::string(buffer, end) : param.text;
}

bool ReadParam(const QJsonValue& json, int index, int32_t firmware, ConfigParam* param,
               std::string* problem) {
    const std::string where = "第" + std::to_string(index + 1) + "个参数";
    if (!json.isObject()) {
        *problem = where + "不是对象";
        return false;
    }
    FieldReader reader(json.toObject(), where + "：");
    param->address = static_cast<int32_t>(reader.Whole("address", 1, 65535));
    if (reader.Ok()) reader = FieldReader(json.toObject(), where + "（地址" +
                                                            std::to_string(param->address) + "）：");
    param->group = reader.String("group");
    param->name = reader.String("name");
    const std::string kind = reader.String("kind");
    if (reader.Ok() && !ParamKindFromName(kind, &param->kind))
        reader.Fail("未知的种类“" + kind + "”");
    param->value = reader.Number("value");
    param->text = reader.String("text");
    FieldReader status(reader.Object("status"), "");
    if (reader.Ok()) {
        param->readOnly = status.Bool("readOnly");
        param->hidden = status.Bool("hidden");
        param->decimals = static_cast<uint8_t>(status.Whole("decimals", 0, kMaxDecimals));
        if (!status.Ok()) reader.Fail("状态中" + status.Problem());
    }
    if (reader.Ok()) {
        const CatalogueRow found = FindCatalogueRow(firmware, param->address);
        if (found.row == nullptr) {
            reader.Fail("此地址不在固件版本" + std::to_string(firmware) + "的参数表中");
        } else {
            CheckValue(*param, *found.row, &reader);
            if (reader.Ok()) param->text = ShownText(*param, *found.row);
        }
    }
    *problem = reader.Problem();
    return reader.Ok();
}

int32_t Bad(std::string* error, const std::string& problem) {
    if (error) *error = "配置文件有误：" + problem;
    return kConfigBadFile;
}

}  // namespace

QByteArray ConfigToJson(const ConfigSnapshot& snapshot) {
    QJsonArray params;
    for (const ConfigParam& param : snapshot.params) params.append(ParamToJson(param));
    const QJsonObject root{
        {"format", kFormatName},
        {"formatVersion", snapshot.formatVersion},
        {"toolVersion", Q(snapshot.toolVersion)},
        {"savedAt", Q(snapshot.savedAt)},
        {"line", LineToJson(snapshot.line)},
        {"module", QJsonObject{{"identity", Q(snapshot.identity)},
                               {"firmware", snapshot.firmware},
                               {"channels", snapshot.channelCount},
                               {"catalogue", Q(snapshot.catalogue)}}},
        {"accessLevel", snapshot.accessLevel},
        {"parameters", params}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

int32_t ConfigFromJson(const QByteArray& json, ConfigSnapshot* snapshot, std::string* error) {
    *snapshot = ConfigSnapshot{};
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        return Bad(error, "不是有效的JSON（第" + std::to_string(parse.offset) + "字节处：" +
                              parse.errorString().toStdString() + "）");
    }
    if (!document.isObject()) return Bad(error, "内容不是一个JSON对象");
    FieldReader root(document.object(), "");
    if (root.String("format") != kFormatName || !root.Ok())
        return Bad(error, "不是TARVO-MAX参数配置文件（缺少“format”: \"tarvo-max-config\"）");
    const int64_t version = root.Whole("formatVersion", 0, 1000000);
    if (!root.Ok()) return Bad(error, root.Problem());
    if (version != kConfigFormatVersion) {
        return Bad(error, "不支持的文件格式版本" + std::to_string(version) + "（本软件读取版本" +
                              std::to_string(kConfigFormatVersion) + "）");
    }
    snapshot->formatVersion = static_cast<int>(version);
    snapshot->toolVersion = root.String("toolVersion");
    snapshot->savedAt = root.String("savedAt");
    const QJsonObject line = root.Object("line");
    const QJsonObject module = root.Object("module");
    snapshot->accessLevel = static_cast<uint8_t>(root.Whole("accessLevel", 0, kMaxAccessLevel));
    const QJsonArray params = root.Array("parameters");
    if (!root.Ok()) return Bad(error, root.Problem());

    std::string problem;
    if (!ReadLine(line, &snapshot->line, &problem)) return Bad(error, problem);
    if (!ReadModule(module, snapshot, &problem)) return Bad(error, problem);

    std::set<int32_t> seen;
    for (int i = 0; i < params.size(); ++i) {
        ConfigParam param;
        if (!ReadParam(params.at(i), i, snapshot->firmware, &param, &problem))
            return Bad(error, problem);
        if (!seen.insert(param.address).second) {
            return Bad(error, "第" + std::to_string(i + 1) + "个参数：地址" +
                                  std::to_string(param.address) + "重复出现");
        }
        snapshot->params.push_back(std::move(param));
    }
    return kConfigOk;
}

int32_t WriteConfigFile(const QString& path, const ConfigSnapshot& snapshot, std::string* error) {
    return WriteWholeFile(path, ConfigToJson(snapshot), error) ? kConfigOk : kConfigFileError;
}

int32_t ReadConfigFile(const QString& path, ConfigSnapshot* snapshot, std::string* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = "无法打开文件：" + file.errorString().toStdString();
        return kConfigFileError;
    }
    if (file.size() > kMaxFileBytes) {
        if (error) *error = "配置文件有误：文件过大（" + std::to_string(file.size()) + "字节）";
        return kConfigBadFile;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = "读取文件失败：" + file.errorString().toStdString();
        return kConfigFileError;
    }
    return ConfigFromJson(bytes, snapshot, error);
}

QString WithConfigSuffix(const QString& path) {
    const QString suffix = QString::fromLatin1(kConfigFileSuffix);
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

}  // namespace tarvo
