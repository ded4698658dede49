/*
 * Turns a configuration snapshot into indented JSON and reads it back with every field checked.
 * ConfigFromJson checks the format and version, then the line, the module and each parameter in
 * turn. It stops at the first problem, which Bad copies into the caller's error. Each parameter's
 * kind and value are checked against the catalogue row for the file's firmware, and its text is
 * recomputed from the value. ReadConfigFile adds open, size and read checks before parsing.
 * WriteConfigFile hands the bytes to WriteWholeFile.
 */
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
#include "JsonFieldReader.h"
#include "files/WholeFile.h"

namespace tarvo {
namespace {

// Must match the root's "format" field exactly; any other text refuses the file as NotConfigFile.
constexpr char kFormatName[] = "tarvo-max-config";
constexpr int kMaxAccessLevel = 4;
// Upper bound for a parameter's status "decimals". It is also the highest precision ShownText
// passes to to_chars.
constexpr int kMaxDecimals = 7;
// A full level-4 file is about 60 KB; anything far larger is not one.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The module's address is kept with the line it answered on, as files
// always held it.
QJsonObject LineToJson(const BusLine& line, uint8_t address) {
    // The baud rate is stored as a double, which holds any 32-bit value exactly. Parity is stored
    // as a one-letter string.
    return QJsonObject{{"port", Q(LinkName(line))},
                       {"baudRate", double(line.format.baudRate)},
                       {"dataBits", line.format.dataBits},
                       {"parity", QString(QChar(ParityLetter(line.format.parity)))},
                       {"stopBits", line.format.stopBits},
                       {"slaveAddress", address}};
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

// Parity must be exactly one letter that ParityFromLetter accepts. It is checked only while the
// reader holds no problem, so an earlier problem is not replaced by a parity one.
bool ReadLine(const QJsonObject& object, BusLine* line, uint8_t* address, FileProblem* problem) {
    JsonFieldReader reader(object, ProblemPlace(FileSection::Line));
    SetLinkName(reader.String("port"), line);
    // The bounds are baud rate 1..10000000, data bits 5..8, stop bits 1..2 and address 0..255. No
    // value inside them is changed by the casts.
    line->format.baudRate = static_cast<uint32_t>(reader.Whole("baudRate", 1, 10000000));
    line->format.dataBits = static_cast<uint8_t>(reader.Whole("dataBits", 5, 8));
    const std::string parity = reader.String("parity");
    if (reader.Ok() && (parity.size() != 1 || !ParityFromLetter(parity[0], &line->format.parity)))
        reader.Fail(FileProblemKind::BadParity, [&](FileProblem& p) { p.found = parity; });
    line->format.stopBits = static_cast<uint8_t>(reader.Whole("stopBits", 1, 2));
    *address = static_cast<uint8_t>(reader.Whole("slaveAddress", 0, 255));
    *problem = reader.Problem();
    return reader.Ok();
}

bool ReadModule(const QJsonObject& object, ConfigSnapshot* snapshot, FileProblem* problem) {
    JsonFieldReader reader(object, ProblemPlace(FileSection::Module));
    snapshot->identity = reader.String("identity");
    snapshot->firmware = static_cast<int32_t>(reader.Whole("firmware", 1, 999999));
    snapshot->channelCount = static_cast<uint8_t>(reader.Whole("channels", 1, 8));
    snapshot->catalogue = reader.String("catalogue");
    // A catalogue name different from the one for the file's firmware is refused; the problem
    // records both the name found and the firmware.
    if (reader.Ok() && snapshot->catalogue != CatalogueName(snapshot->firmware)) {
        reader.Fail(FileProblemKind::WrongCatalogue, [&](FileProblem& p) {
            p.found = snapshot->catalogue;
            p.firmware = snapshot->firmware;
        });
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
void CheckValue(const ConfigParam& param, const ParamDescriptor& row, JsonFieldReader* reader) {
    // The 0xF00 bits of the row's attributes give its kind. The real kind maps to Real and either
    // enumeration kind to Enumeration; anything else is Integer.
    const uint32_t kind = row.attributes & 0xF00;
    ParamKind expected = ParamKind::Integer;
    if (kind == kKindReal) expected = ParamKind::Real;
    if (kind == kKindEnum || kind == kKindEnum2) expected = ParamKind::Enumeration;
    // A wrong kind is reported alone, and the value is not examined.
    if (param.kind != expected) {
        reader->Fail(FileProblemKind::WrongKind, [&](FileProblem& p) {
            p.expectedKind = expected;
            p.foundKind = param.kind;
        });
        return;
    }
    const auto withValue = [&](FileProblem& p) { p.value = param.value; };
    if (expected == ParamKind::Real) {
        // The negated less-than also refuses NaN, which fails every comparison. A magnitude of
        // exactly kLargestReal is refused too.
        if (!(std::fabs(param.value) < kLargestReal))
            reader->Fail(FileProblemKind::RealTooLarge, withValue);
        return;
    }
    // A whole value is required before any range check: 2.5 fails as NotWhole because trunc gives
    // 2.
    if (std::trunc(param.value) != param.value) {
        reader->Fail(FileProblemKind::NotWhole, withValue);
        return;
    }
    // The range is checked on the double, so 2147483648 fails as IntegerTooLarge while -2147483648
    // passes.
    if (param.value < std::numeric_limits<int32_t>::min() ||
        param.value > std::numeric_limits<int32_t>::max()) {
        reader->Fail(FileProblemKind::IntegerTooLarge, withValue);
    }
}

// The text a page shows for the checked value, so the texts of a file never
// disagree with its values (an edited value keeps no stale text).
std::string ShownText(const ConfigParam& param, const ParamDescriptor& row) {
    if (param.kind == ParamKind::Enumeration) {
        const int option = static_cast<int>(param.value);
        // Option 7 on a row with five options is outside the list, so it shows as "7" followed by
        // NoOptionSuffix.
        if (option >= 0 && option < CatalogueOptionCount(row))
            return CatalogueOptionText(row, option);
        return std::to_string(option) + NoOptionSuffix();
    }
    // Printing through int64_t is exact here, because CheckValue has ensured the value is whole
    // and fits in 32 bits.
    if (param.kind == ParamKind::Integer) return std::to_string(static_cast<int64_t>(param.value));
    // The float the module holds, as the page prints it.
    char buffer[64];
    // Prints the wire value in fixed notation with the stored decimals (0..7): 1.5 with two
    // decimals gives "1.50".
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, double{ConfigParamWireValue(param)},
                      std::chars_format::fixed, int(param.decimals));
    return error == std::errc() ? std::string(buffer, end) : param.text;
}

bool ReadParam(const QJsonValue& json, int index, int32_t firmware, ConfigParam* param,
               FileProblem* problem) {
    // A non-object entry is reported at its index, with address 0.
    if (!json.isObject()) {
        *problem = ParamProblemPlace(index, 0);
        problem->kind = FileProblemKind::ParamNotObject;
        return false;
    }
    JsonFieldReader reader(json.toObject(), ParamProblemPlace(index, 0));
    // The address is read first so later problems can name it. Once it is read, the reader is
    // rebuilt with a place that carries the address.
    param->address = static_cast<int32_t>(reader.Whole("address", 1, 65535));
    if (reader.Ok())
        reader = JsonFieldReader(json.toObject(), ParamProblemPlace(index, param->address));
    param->group = reader.String("group");
    param->name = reader.String("name");
    const std::string kind = reader.String("kind");
    // The kind name is checked only if every field read so far was fine.
    if (reader.Ok() && !ParamKindFromName(kind, &param->kind))
        reader.Fail(FileProblemKind::UnknownKind, [&](FileProblem& p) { p.found = kind; });
    param->value = reader.Number("value");
    param->text = reader.String("text");
    FileProblem statusPlace = ParamProblemPlace(index, param->address);
    statusPlace.inStatus = true;
    // Status fields are read only while the outer reader is fine, and any status problem is
    // adopted into it.
    JsonFieldReader status(reader.Object("status"), statusPlace);
    if (reader.Ok()) {
        param->readOnly = status.Bool("readOnly");
        param->hidden = status.Bool("hidden");
        param->decimals = static_cast<uint8_t>(status.Whole("decimals", 0, kMaxDecimals));
        reader.Adopt(status.Problem());
    }
    if (reader.Ok()) {
        // Uses the firmware that ReadModule set before the parameter loop.
        const CatalogueRow found = FindCatalogueRow(firmware, param->address);
        if (found.row == nullptr) {
            reader.Fail(FileProblemKind::NotInCatalogue,
                        [&](FileProblem& p) { p.firmware = firmware; });
        } else {
            CheckValue(*param, *found.row, &reader);
            // The file's own text is replaced only when the value passed CheckValue.
            if (reader.Ok()) param->text = ShownText(*param, *found.row);
        }
    }
    *problem = reader.Problem();
    return reader.Ok();
}

// Copies the problem only when the caller gave an error object, and always returns kConfigBadFile.
int32_t Bad(ConfigFileError* error, const FileProblem& problem) {
    if (error) error->problem = problem;
    return kConfigBadFile;
}

// For problems that carry only a kind and one number, such as a version or a size.
int32_t Bad(ConfigFileError* error, FileProblemKind kind, int64_t number = 0) {
    FileProblem problem;
    problem.kind = kind;
    problem.number = number;
    return Bad(error, problem);
}

}  // namespace

QByteArray ConfigToJson(const ConfigSnapshot& snapshot) {
    QJsonArray params;
    for (const ConfigParam& param : snapshot.params) params.append(ParamToJson(param));
    const QJsonObject root{{"format", kFormatName},
                           {"formatVersion", snapshot.formatVersion},
                           {"toolVersion", Q(snapshot.toolVersion)},
                           {"savedAt", Q(snapshot.savedAt)},
                           {"line", LineToJson(snapshot.line, snapshot.address)},
                           {"module", QJsonObject{{"identity", Q(snapshot.identity)},
                                                  {"firmware", snapshot.firmware},
                                                  {"channels", snapshot.channelCount},
                                                  {"catalogue", Q(snapshot.catalogue)}}},
                           {"accessLevel", snapshot.accessLevel},
                           {"parameters", params}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

int32_t ConfigFromJson(const QByteArray& json, ConfigSnapshot* snapshot, ConfigFileError* error) {
    *snapshot = ConfigSnapshot{};
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        FileProblem problem;
        problem.kind = FileProblemKind::NotJson;
        problem.number = parse.offset;
        problem.found = parse.errorString().toStdString();
        return Bad(error, problem);
    }
    if (!document.isObject()) return Bad(error, FileProblemKind::NotAnObject);
    JsonFieldReader root(document.object(), ProblemPlace(FileSection::Root));
    // A missing or non-text format counts as not a configuration file, the same as a wrong name.
    if (root.String("format") != kFormatName || !root.Ok())
        return Bad(error, FileProblemKind::NotConfigFile);
    const int64_t version = root.Whole("formatVersion", 0, 1000000);
    if (!root.Ok()) return Bad(error, root.Problem());
    // Accepts only kConfigFormatVersion; any other version in range gives UnsupportedVersion with
    // the number found.
    if (version != kConfigFormatVersion)
        return Bad(error, FileProblemKind::UnsupportedVersion, version);
    snapshot->formatVersion = static_cast<int>(version);
    snapshot->toolVersion = root.String("toolVersion");
    snapshot->savedAt = root.String("savedAt");
    const QJsonObject line = root.Object("line");
    const QJsonObject module = root.Object("module");
    snapshot->accessLevel = static_cast<uint8_t>(root.Whole("accessLevel", 0, kMaxAccessLevel));
    const QJsonArray params = root.Array("parameters");
    // Root fields are checked before the line and module sections, so a root problem is reported
    // before a problem inside them.
    if (!root.Ok()) return Bad(error, root.Problem());

    FileProblem problem;
    // The module is read before the parameters because each parameter is checked against the
    // firmware it sets.
    if (!ReadLine(line, &snapshot->line, &snapshot->address, &problem)) return Bad(error, problem);
    if (!ReadModule(module, snapshot, &problem)) return Bad(error, problem);

    // Holds the addresses met so far. A second occurrence stops the read with DuplicateAddress at
    // that entry's index.
    std::set<int32_t> seen;
    for (int i = 0; i < params.size(); ++i) {
        ConfigParam param;
        if (!ReadParam(params.at(i), i, snapshot->firmware, &param, &problem))
            return Bad(error, problem);
        if (!seen.insert(param.address).second) {
            problem = ParamProblemPlace(i, 0);
            problem.kind = FileProblemKind::DuplicateAddress;
            problem.number = param.address;
            return Bad(error, problem);
        }
        snapshot->params.push_back(std::move(param));
    }
    return kConfigOk;
}

int32_t WriteConfigFile(const QString& path, const ConfigSnapshot& snapshot,
                        ConfigFileError* error) {
    return WriteWholeFile(path, ConfigToJson(snapshot), error ? &error->file : nullptr)
               ? kConfigOk
               : kConfigFileError;
}

int32_t ReadConfigFile(const QString& path, ConfigSnapshot* snapshot, ConfigFileError* error) {
    // Open and read failures become file errors carrying Qt's message; content problems go through
    // Bad.
    const auto cannot = [&](FileStep step, const QFile& file) {
        if (error) error->file = FileFailure{step, false, file.errorString().toStdString()};
        return kConfigFileError;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return cannot(FileStep::Open, file);
    // The size is checked before readAll, so an oversized file is never loaded. It counts as bad
    // content, reported with its size.
    if (file.size() > kMaxFileBytes) return Bad(error, FileProblemKind::TooLarge, file.size());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return cannot(FileStep::Read, file);
    return ConfigFromJson(bytes, snapshot, error);
}

QString WithConfigSuffix(const QString& path) {
    // The test ignores case, so a path already ending in ".TARVO.JSON" is left alone.
    const QString suffix = QString::fromLatin1(kConfigFileSuffix);
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

}  // namespace tarvo
