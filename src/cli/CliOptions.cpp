#include "CliOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <initializer_list>

#include "CommandTable.h"
#include "texts/LinkTexts.h"

namespace tarvo::cli {
namespace {

constexpr int32_t kMaxAccessCode = 999999;  // the password field's range

const QCommandLineOption kPort({"p", "port"}, "", "port");
const QCommandLineOption kTcp("tcp", "", "host:port");
const QCommandLineOption kModbusTcp("modbus-tcp", "", "host:port");
const QCommandLineOption kBaud("baud", "", "rate");
const QCommandLineOption kParity("parity", "", "parity");
const QCommandLineOption kStop("stop", "", "bits");
const QCommandLineOption kAddress("address", "", "n");
const QCommandLineOption kTimeout("timeout", "", "ms");
const QCommandLineOption kRetries("retries", "", "n");
const QCommandLineOption kCode("code", "", "code");
const QCommandLineOption kJson("json", "");
const QCommandLineOption kVerbose({"v", "verbose"}, "");
const QCommandLineOption kHelp({"h", "help"}, "");
const QCommandLineOption kVersion("version", "");
const QCommandLineOption kAllAddresses("all-addresses", "");
const QCommandLineOption kDryRun("dry-run", "");
const QCommandLineOption kWithCalibration("with-calibration", "");
const QCommandLineOption kYes({"y", "yes"}, "");
const QCommandLineOption kSeconds("seconds", "", "n");
const QCommandLineOption kCsv("csv", "", "file");
const QCommandLineOption kRecord("record", "", "file");
const QCommandLineOption kCapture("capture", "", "file");
const QCommandLineOption kCount("count", "", "n");
const QCommandLineOption kFindLine("find-line", "");
const QCommandLineOption kCatalogue("catalogue", "", "older|newer");
// Taken before the rest (LanguageOption); known here so that it is accepted.
const QCommandLineOption kLang("lang", "", "language");

bool WholeNumber(const QString& text, long long low, long long high, long long* value) {
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok, 10);
    if (!ok || n < low || n > high) return false;
    *value = n;
    return true;
}

// Reads a whole-number option into `*target`; false with a message otherwise.
template <typename T>
bool NumberOption(const QCommandLineParser& parser, const QCommandLineOption& option, long long low,
                  long long high, T* target, QString* error) {
    if (!parser.isSet(option)) return true;
    long long n = 0;
    const QString text = parser.value(option);
    if (!WholeNumber(text, low, high, &n)) {
        *error = QStringLiteral("--%1: \"%2\" is not a whole number from %3 to %4")
                     .arg(option.names().constLast(), text)
                     .arg(low)
                     .arg(high);
        return false;
    }
    *target = static_cast<T>(n);
    return true;
}

// --tcp or --modbus-tcp HOST:PORT: the gateway, checked before anything is tried.
bool ParseGateway(const QCommandLineParser& parser, ModuleLine* line, QString* error) {
    const QCommandLineOption& option = parser.isSet(kTcp) ? kTcp : kModbusTcp;
    const QString text = parser.value(option);
    const EndpointProblem problem = ParseHostPort(text.toStdString(), &line->host, &line->tcpPort);
    if (problem != EndpointProblem::None) {
        *error = QStringLiteral("--%1 \"%2\": %3")
                     .arg(option.names().constLast(), text,
                          QString::fromStdString(EndpointProblemText(problem)));
        return false;
    }
    line->link = parser.isSet(kTcp) ? LinkKind::RtuTcp : LinkKind::ModbusTcp;
    return true;
}

// The port, or a gateway.
bool ParseLink(const QCommandLineParser& parser, ModuleLine* line, QString* error) {
    const int given =
        int(parser.isSet(kPort)) + int(parser.isSet(kTcp)) + int(parser.isSet(kModbusTcp));
    if (given > 1) {
        *error = QStringLiteral("--port, --tcp and --modbus-tcp exclude each other");
        return false;
    }
    if (given == 0) {
        *error = QStringLiteral(
            "--port is required (COMn or a device path such as /dev/ttyUSB0), "
            "or --tcp / --modbus-tcp HOST:PORT for a gateway");
        return false;
    }
    if (!parser.isSet(kPort)) return ParseGateway(parser, line, error);
    const QString port = parser.value(kPort);
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(port);
    if (!port.startsWith('/') && !(match.hasMatch() && match.captured(1).toInt() <= 255)) {
        *error =
            QStringLiteral("--port: \"%1\" is neither COM1..COM255 nor a device path").arg(port);
        return false;
    }
    line->port = port.toStdString();
    return true;
}

bool ParseLine(const QCommandLineParser& parser, ModuleLine* line, QString* error) {
    if (!ParseLink(parser, line, error)) return false;
    // Over a gateway: the rate of its serial line, which times the frames.
    if (!NumberOption(parser, kBaud, 300, 4000000, &line->format.baudRate, error)) return false;
    if (parser.isSet(kParity) &&
        !ParityFromWord(parser.value(kParity).toLower().toStdString(), &line->format.parity)) {
        *error =
            QStringLiteral("--parity: \"%1\" is not even, none or odd").arg(parser.value(kParity));
        return false;
    }
    if (!NumberOption(parser, kStop, 1, 2, &line->format.stopBits, error)) return false;
    return NumberOption(parser, kAddress, 1, 247, &line->address, error) &&
           NumberOption(parser, kTimeout, 10, 10000, &line->timeoutMs, error) &&
           NumberOption(parser, kRetries, 0, 10, &line->retries, error);
}

bool ParseCode(const QCommandLineParser& parser, const QString& environmentCode,
               CliRequest* request, QString* error) {
    QString text;
    QString source;
    if (parser.isSet(kCode)) {
        text = parser.value(kCode);
        source = QStringLiteral("--code");
    } else if (!environmentCode.isEmpty()) {
        text = environmentCode;
        source = QStringLiteral("TARVO_CODE");
    } else {
        return true;
    }
    long long code = 0;
    if (!WholeNumber(text, 0, kMaxAccessCode, &code)) {
        // The code itself is not echoed: it may be secret.
        *error = QStringLiteral("%1: the access code must be a whole number from 0 to %2")
                     .arg(source)
                     .arg(kMaxAccessCode);
        return false;
    }
    request->hasCode = true;
    request->code = static_cast<int32_t>(code);
    return true;
}

// Command options given to a command that does not take them are refused,
// so a mistyped command line never does something else than meant.
bool CheckCommandOptions(const QCommandLineParser& parser, const CommandInfo& info,
                         QString* error) {
    for (const QCommandLineOption* option : {&kAllAddresses, &kDryRun, &kWithCalibration, &kYes,
                                             &kSeconds, &kCsv, &kCount, &kFindLine, &kCatalogue}) {
        const QString name = option->names().constLast();
        if (parser.isSet(*option) && !info.options.contains(name)) {
            *error = QStringLiteral("--%1 does not belong to the %2 command").arg(name, info.name);
            return false;
        }
    }
    return true;
}

bool ParseCommand(const QCommandLineParser& parser, CliRequest* request, QString* error) {
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        *error = QStringLiteral("no command given");
        return false;
    }
    request->command = positional.takeFirst();
    request->arguments = positional;
    const CommandInfo* info = FindCommand(request->command);
    if (info == nullptr) {
        *error = QStringLiteral("unknown command \"%1\"").arg(request->command);
        return false;
    }
    const int count = int(positional.size());
    if (count < info->minArguments || (info->maxArguments >= 0 && count > info->maxArguments)) {
        *error = QStringLiteral("usage: tarvo-cli [options] %1").arg(info->synopsis);
        return false;
    }
    if (!CheckCommandOptions(parser, *info, error)) return false;
    request->allAddresses = parser.isSet(kAllAddresses);
    request->dryRun = parser.isSet(kDryRun);
    request->withCalibration = parser.isSet(kWithCalibration);
    request->yes = parser.isSet(kYes);
    request->findLine = parser.isSet(kFindLine);
    request->catalogue = parser.value(kCatalogue);
    if (parser.isSet(kCatalogue) && request->catalogue != "older" &&
        request->catalogue != "newer") {
        *error =
            QStringLiteral("--catalogue: \"%1\" is not older or newer").arg(request->catalogue);
        return false;
    }
    request->csvFile = parser.value(kCsv);
    if (parser.isSet(kCsv) && request->csvFile.isEmpty()) {
        *error = QStringLiteral("--csv needs a file name");
        return false;
    }
    if (!NumberOption(parser, kSeconds, 1, 100000000, &request->seconds, error)) return false;
    return NumberOption(parser, kCount, 1, 1000000, &request->count, error);
}

// --record and --capture name a file each.
bool ParseRecordFiles(const QCommandLineParser& parser, CliRequest* request, QString* error) {
    for (const auto& [option, file] :
         {std::pair{&kRecord, &request->recordFile}, std::pair{&kCapture, &request->captureFile}}) {
        *file = parser.value(*option);
        if (parser.isSet(*option) && file->isEmpty()) {
            *error = QStringLiteral("--%1 needs a file name").arg(option->names().constLast());
            return false;
        }
    }
    return true;
}

// A monitor hears a line: a serial port's, or a transparent gateway's. Its
// rate and parity are searched on a port of ours only.
bool CheckMonitorLine(const CliRequest& request, QString* error) {
    if (request.command != "monitor-line") return true;
    if (request.line.link == LinkKind::ModbusTcp) {
        *error = QStringLiteral(
            "monitor-line listens to a line: --port, or --tcp for a gateway of RTU frames "
            "(a Modbus TCP gateway forwards requests and answers, there is no line to hear)");
        return false;
    }
    if (request.findLine && request.line.link != LinkKind::Serial) {
        *error = QStringLiteral(
            "--find-line needs a serial port: a gateway sets its serial line's rate and parity");
        return false;
    }
    return true;
}

bool CheckCode(const CliRequest& request, QString* error) {
    const CommandInfo* info = FindCommand(request.command);
    if (info->needsCode && !request.hasCode) {
        *error = QStringLiteral("the %1 command needs an access code: --code or TARVO_CODE")
                     .arg(info->name);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Language> LanguageOption(const QStringList& arguments, QString* error) {
    std::optional<QString> word;
    const QString prefix = QStringLiteral("--lang=");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--lang") && i + 1 < arguments.size())
            word = arguments[++i];
        else if (a.startsWith(prefix))
            word = a.mid(prefix.size());
    }
    if (!word) return std::nullopt;
    const std::optional<Language> language = ParseLanguageCode(*word);
    if (!language) *error = QStringLiteral("--lang: \"%1\" is not en or zh").arg(*word);
    return language;
}

ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& environmentCode,
                              CliRequest* request, QString* error) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions({kPort,
                       kTcp,
                       kModbusTcp,
                       kBaud,
                       kParity,
                       kStop,
                       kAddress,
                       kTimeout,
                       kRetries,
                       kCode,
                       kJson,
                       kVerbose,
                       kHelp,
                       kVersion,
                       kAllAddresses,
                       kDryRun,
                       kWithCalibration,
                       kYes,
                       kSeconds,
                       kCsv,
                       kRecord,
                       kCapture,
                       kCount,
                       kFindLine,
                       kCatalogue,
                       kLang});
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return ParseOutcome::UsageError;
    }
    if (parser.isSet(kHelp)) return ParseOutcome::Help;
    if (parser.isSet(kVersion)) return ParseOutcome::Version;
    *request = CliRequest{};
    request->json = parser.isSet(kJson);
    request->verbose = parser.isSet(kVerbose);
    if (!ParseCommand(parser, request, error) || !ParseRecordFiles(parser, request, error) ||
        !ParseLine(parser, &request->line, error) ||
        !ParseCode(parser, environmentCode, request, error) || !CheckCode(*request, error) ||
        !CheckMonitorLine(*request, error))
        return ParseOutcome::UsageError;
    return ParseOutcome::Run;
}

}  // namespace tarvo::cli
