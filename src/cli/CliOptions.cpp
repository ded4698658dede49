/*
 * Turns the command line into a CliRequest. ParseCommandLine parses the options with
 * QCommandLineParser, then runs the command, file, line, address, pattern, restore, code and
 * monitor checks in a fixed order, stopping at the first that fails with its message in the
 * language in force. The order matters: the command is known before its options, address list and
 * code are checked, and the file names are read before they are compared. LanguageOption,
 * JsonAsked and InvalidUtf8Argument look at the raw arguments without the parser.
 */
#include "CliOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUtf8StringView>
#include <initializer_list>

#include "CliTexts.h"
#include "CommandTable.h"
#include "module/BusScan.h"
#include "module/LineRows.h"
#include "module/ModuleScan.h"
#include "module/NamePattern.h"
#include "record/BatchRecordFile.h"
#include "texts/LinkTexts.h"

namespace tarvo::cli {
namespace {

constexpr int32_t kMaxAccessCode = 999999;  // the password field's range

// The last name of each option is its long one, which the error messages show through
// names().constLast(): for kPort, "port".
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
const QCommandLineOption kAddresses("addresses", "", "LIST");
const QCommandLineOption kFrom("from", "", "A");
const QCommandLineOption kTo("to", "", "B");
const QCommandLineOption kCatalogue("catalogue", "", "older|newer");
const QCommandLineOption kForce("force", "");
const QCommandLineOption kBatchRecord("batch-record", "", "file");
// assign: the rate and parity the module is to move to (--baud and --parity
// name the line it is on now).
const QCommandLineOption kRate("rate", "", "rate");
const QCommandLineOption kNewParity("new-parity", "", "parity");
// Taken before the rest (LanguageOption); known here so that it is accepted.
const QCommandLineOption kLang("lang", "", "language");

// Decimal only, after trimming: " 12 " gives 12, while "0x10" and "12.5" fail; a number outside
// [low, high] fails and leaves *value untouched.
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
    // An option not given succeeds and leaves the target as it was, so the CliRequest default
    // stays.
    if (!parser.isSet(option)) return true;
    long long n = 0;
    const QString text = parser.value(option);
    if (!WholeNumber(text, low, high, &n)) {
        *error = CliText("CliOptions", "--%1：“%2”不是%3到%4之间的整数")
                     .arg(option.names().constLast(), text)
                     .arg(low)
                     .arg(high);
        return false;
    }
    *target = static_cast<T>(n);
    return true;
}

// --tcp or --modbus-tcp HOST:PORT: the gateway, checked before anything is tried.
bool ParseGateway(const QCommandLineParser& parser, BusLine* line, QString* error) {
    // Reached only when exactly one link option is set and it is not --port, so whichever of the
    // two is set is the one read.
    const QCommandLineOption& option = parser.isSet(kTcp) ? kTcp : kModbusTcp;
    const QString text = parser.value(option);
    const EndpointProblem problem = ParseHostPort(text.toStdString(), &line->host, &line->tcpPort);
    if (problem != EndpointProblem::None) {
        *error = CliText("CliOptions", "--%1“%2”：%3")
                     .arg(option.names().constLast(), text,
                          QString::fromStdString(EndpointProblemText(problem)));
        return false;
    }
    // --tcp carries RTU frames through a transparent gateway (RtuTcp); --modbus-tcp is a Modbus
    // TCP gateway.
    line->link = parser.isSet(kTcp) ? LinkKind::RtuTcp : LinkKind::ModbusTcp;
    return true;
}

// The port, or a gateway.
bool ParseLink(const QCommandLineParser& parser, BusLine* line, QString* error) {
    // Example: --port with --tcp counts 2 and is refused; no link option at all counts 0 and asks
    // for one.
    const int given =
        int(parser.isSet(kPort)) + int(parser.isSet(kTcp)) + int(parser.isSet(kModbusTcp));
    if (given > 1) {
        *error = CliText("CliOptions", "--port、--tcp 和 --modbus-tcp 只能给出一个");
        return false;
    }
    if (given == 0) {
        *error = CliText("CliOptions",
                         "需要 --port（COMn 或设备路径，如 /dev/ttyUSB0），"
                         "网关则用 --tcp / --modbus-tcp 主机:端口");
        return false;
    }
    if (!parser.isSet(kPort)) return ParseGateway(parser, line, error);
    const QString port = parser.value(kPort);
    // Case-insensitive COMn with no leading zero and up to three digits, narrowed to 255 by toInt:
    // com12 passes, COM0 and COM256 fail; any text starting with '/' passes as a device path
    // without further checks.
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(port);
    if (!port.startsWith('/') && !(match.hasMatch() && match.captured(1).toInt() <= 255)) {
        *error = CliText("CliOptions", "--port：“%1”既不是 COM1..COM255，也不是设备路径").arg(port);
        return false;
    }
    line->port = port.toStdString();
    return true;
}

// --address: one module, or for the commands that poll a line in turn
// (monitor, bench) a list ("1-8,12").
bool ParseAddress(const QCommandLineParser& parser, CliRequest* request, QString* error) {
    const QString text = parser.value(kAddress).trimmed();
    // A list is told by a comma or by a dash not at the start, so "-5" stays a single number and
    // is refused by the 1..247 range.
    if (!parser.isSet(kAddress) || !(text.contains(',') || text.indexOf('-') > 0))
        return NumberOption(parser, kAddress, 1, 247, &request->address, error);
    // Only these commands accept a list; "1-8" given to another command is refused here rather
    // than read as one address.
    if (!QStringList{"monitor", "bench", "save", "report", "restore", "diff"}.contains(
            request->command)) {
        *error = CliText("CliOptions",
                         "--address：只有 monitor、bench、save、report、restore 和 diff "
                         "命令接受地址列表（“%1”）")
                     .arg(text);
        return false;
    }
    std::string bad;
    std::vector<uint8_t> addresses;
    if (!ParseAddressList(text.toStdString(), &addresses, &bad)) {
        *error = CliText("CliOptions",
                         "--address：“%1”不是1到247的地址或地址范围，或者重复了（例如 1-8,12）")
                     .arg(QString::fromStdString(bad));
        return false;
    }
    // request->address becomes the list's first entry, so code that reads only the one address
    // still gets a valid one.
    request->address = addresses.front();
    // A list of one is the one module of today.
    if (addresses.size() > 1) request->moduleAddresses = addresses;
    return true;
}

bool ParseLine(const QCommandLineParser& parser, BusLine* line, QString* error) {
    if (!ParseLink(parser, line, error)) return false;
    // Over a gateway: the rate of its serial line, which times the frames.
    if (!NumberOption(parser, kBaud, 300, 4000000, &line->format.baudRate, error)) return false;
    // The word is lowercased first, so "EVEN" is accepted as even.
    if (parser.isSet(kParity) &&
        !ParityFromWord(parser.value(kParity).toLower().toStdString(), &line->format.parity)) {
        *error = CliText("CliOptions", "--parity：“%1”不是 even、none 或 odd")
                     .arg(parser.value(kParity));
        return false;
    }
    if (!NumberOption(parser, kStop, 1, 2, &line->format.stopBits, error)) return false;
    // Time-out 10..10000 ms and retries 0..10; the first failing option gives the message.
    return NumberOption(parser, kTimeout, 10, 10000, &line->timeoutMs, error) &&
           NumberOption(parser, kRetries, 0, 10, &line->retries, error);
}

// --code wins over TARVO_CODE; with neither, hasCode stays false and CheckCode decides whether the
// command may go on.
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
    // Both sources share the range 0..999999.
    if (!WholeNumber(text, 0, kMaxAccessCode, &code)) {
        // The code itself is not echoed: it may be secret.
        *error = CliText("CliOptions", "%1：访问密码必须是0到%2之间的整数")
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
    // Only these options are command-specific; link and line options, --json, --verbose and --code
    // are not checked here.
    for (const QCommandLineOption* option :
         {&kAllAddresses, &kDryRun, &kWithCalibration, &kYes, &kSeconds, &kCsv, &kCount, &kFindLine,
          &kCatalogue, &kAddresses, &kForce, &kFrom, &kTo, &kBatchRecord, &kRate, &kNewParity}) {
        const QString name = option->names().constLast();
        // The comparison is by long name, so info.options must list "dry-run", not "d" or
        // "--dry-run".
        if (parser.isSet(*option) && !info.options.contains(name)) {
            *error = CliText("CliOptions", "--%1 不是 %2 命令的选项").arg(name, info.name);
            return false;
        }
    }
    return true;
}

// assign: --from, then --to and/or --rate and --new-parity.
bool ParseAssign(const QCommandLineParser& parser, CliRequest* request, QString* error) {
    // --to alone decides whether the address is to change; --rate or --new-parity alone change
    // only the line settings.
    request->assignAddress = parser.isSet(kTo);
    if (!parser.isSet(kFrom) ||
        !(request->assignAddress || parser.isSet(kRate) || parser.isSet(kNewParity))) {
        *error = CliText("CliOptions", "assign 需要 --from，以及 --to、--rate 或 --new-parity");
        return false;
    }
    int from = 0, to = 0;
    if (!NumberOption(parser, kFrom, 1, kLastSlaveAddress, &from, error)) return false;
    // --to next-free passes no number, so assignTo stays 0.
    if (request->assignAddress && parser.value(kTo) != QLatin1String("next-free") &&
        !NumberOption(parser, kTo, 1, kLastSlaveAddress, &to, error))
        return false;
    request->assignFrom = static_cast<uint8_t>(from);
    request->assignTo = static_cast<uint8_t>(to);
    if (parser.isSet(kRate)) {
        bool ok = false;
        // The value must be one of kBaudRateOptions (RateOption gives a negative index otherwise);
        // the message lists them all.
        const uint32_t rate = parser.value(kRate).trimmed().toUInt(&ok);
        if (!ok || RateOption(rate) < 0) {
            QStringList rates;
            for (const uint32_t r : kBaudRateOptions) rates << QString::number(r);
            *error = CliText("CliOptions", "--rate：“%1”不是仪表的波特率（%2）")
                         .arg(parser.value(kRate), rates.join(QStringLiteral(", ")));
            return false;
        }
        request->assignRate = rate;
    }
    if (parser.isSet(kNewParity)) {
        Parity parity = Parity::None;
        if (!ParityFromWord(parser.value(kNewParity).toLower().toStdString(), &parity)) {
            *error = CliText("CliOptions", "--new-parity：“%1”不是 even、none 或 odd")
                         .arg(parser.value(kNewParity));
            return false;
        }
        request->assignParity = parity;
    }
    return true;
}

bool ParseCommand(const QCommandLineParser& parser, CliRequest* request, QString* error) {
    // The first positional argument is the command and the rest are its arguments.
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        *error = CliText("CliOptions", "没有给出命令");
        return false;
    }
    request->command = positional.takeFirst();
    request->arguments = positional;
    const CommandInfo* info = FindCommand(request->command);
    if (info == nullptr) {
        *error = CliText("CliOptions", "未知命令“%1”").arg(request->command);
        return false;
    }
    const int count = int(positional.size());
    // A negative maxArguments means no upper limit.
    if (count < info->minArguments || (info->maxArguments >= 0 && count > info->maxArguments)) {
        *error = CliText("CliOptions", "用法：tarvo-cli [选项] %1").arg(info->synopsis);
        return false;
    }
    // Options are checked against the command before any flag is taken from them.
    if (!CheckCommandOptions(parser, *info, error)) return false;
    request->allAddresses = parser.isSet(kAllAddresses);
    request->dryRun = parser.isSet(kDryRun);
    request->withCalibration = parser.isSet(kWithCalibration);
    request->yes = parser.isSet(kYes);
    request->findLine = parser.isSet(kFindLine);
    request->force = parser.isSet(kForce);
    // An option not given reads as empty, so only a given --catalogue is checked against older and
    // newer.
    request->catalogue = parser.value(kCatalogue);
    if (parser.isSet(kCatalogue) && request->catalogue != "older" &&
        request->catalogue != "newer") {
        *error =
            CliText("CliOptions", "--catalogue：“%1”不是 older 或 newer").arg(request->catalogue);
        return false;
    }
    // Only assign parses its own options; other commands were already refused them by
    // CheckCommandOptions.
    if (request->command == "assign" && !ParseAssign(parser, request, error)) return false;
    // --addresses fills request->addresses, a separate list from --address.
    if (parser.isSet(kAddresses)) {
        std::string bad;
        if (!ParseAddressList(parser.value(kAddresses).toStdString(), &request->addresses, &bad)) {
            *error =
                CliText("CliOptions",
                        "--addresses：“%1”不是1到247的地址或地址范围，或者重复了（例如 1-8,12）")
                    .arg(QString::fromStdString(bad));
            return false;
        }
    }
    // --seconds 1..100000000 and --count 1..1000000.
    if (!NumberOption(parser, kSeconds, 1, 100000000, &request->seconds, error)) return false;
    return NumberOption(parser, kCount, 1, 1000000, &request->count, error);
}

// --record, --capture, --csv and --batch-record name a file each.
bool ParseRecordFiles(const QCommandLineParser& parser, CliRequest* request, QString* error) {
    // Every file field is set, empty when the option is absent; an option given with an empty
    // value, such as "--csv=", is refused.
    for (const auto& [option, file] :
         {std::pair{&kRecord, &request->recordFile}, std::pair{&kCapture, &request->captureFile},
          std::pair{&kCsv, &request->csvFile},
          std::pair{&kBatchRecord, &request->batchRecordFile}}) {
        *file = parser.value(*option);
        if (parser.isSet(*option) && file->isEmpty()) {
            *error = CliText("CliOptions", "--%1 需要一个文件名").arg(option->names().constLast());
            return false;
        }
    }
    return true;
}

// `bytes` with each byte that is no part of a valid UTF-8 sequence as \xHH,
// so that a name is recognised (and never shown as another name).
QString EscapedBytes(const QByteArray& bytes) {
    // Each lead byte gives the length its sequence would have; a stray continuation byte or an
    // invalid lead gives 0 and is escaped. Example: bytes C3 28 show as "\xc3(", since C3 28 is no
    // valid pair.
    QString shown;
    for (qsizetype at = 0; at < bytes.size();) {
        const uchar lead = uchar(bytes[at]);
        const qsizetype length = lead < 0x80           ? 1
                                 : (lead >> 5) == 0x6  ? 2
                                 : (lead >> 4) == 0xE  ? 3
                                 : (lead >> 3) == 0x1E ? 4
                                                       : 0;
        const QByteArray piece = bytes.mid(at, length);
        // The bounds test catches a sequence cut off at the end, where mid would return fewer
        // bytes than its length.
        if (length > 0 && at + length <= bytes.size() && QUtf8StringView(piece).isValidUtf8()) {
            shown += QString::fromUtf8(piece);
            at += length;
        } else {
            // Two lowercase hex digits, zero-padded, from the lead byte alone.
            shown += QStringLiteral("\\x%1").arg(lead, 2, 16, QLatin1Char('0'));
            ++at;
        }
    }
    return shown;
}

// When both files exist, canonical paths are compared, resolving links; otherwise the cleaned
// absolute paths are, so "out/../a.csv" and "a.csv" match.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// Two outputs into one file would leave one of them lost.
bool CheckDistinctOutputs(const CliRequest& request, QString* error) {
    // Each entry pairs the option or command that writes with the file it writes.
    QList<std::pair<QString, QString>> outputs;  // who writes, the file
    for (const auto& [option, file] :
         {std::pair{"--record", &request.recordFile}, std::pair{"--capture", &request.captureFile},
          std::pair{"--csv", &request.csvFile},
          std::pair{"--batch-record", &request.batchRecordFile}})
        if (!file->isEmpty()) outputs.append({QString::fromLatin1(option), *file});
    // The HTML page written beside the batch record counts as an output too, so --csv naming that
    // page is refused.
    if (!request.batchRecordFile.isEmpty())
        outputs.append({QStringLiteral("--batch-record"), BatchHtmlPath(request.batchRecordFile)});
    // save and report write their first argument.
    if ((request.command == "save" || request.command == "report") && !request.arguments.isEmpty())
        outputs.append({request.command, request.arguments.front()});
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (qsizetype j = i + 1; j < outputs.size(); ++j) {
            // Every pair is compared once; the first clash found is reported, naming both writers.
            if (!SameFile(outputs[i].second, outputs[j].second)) continue;
            *error = CliText("CliOptions", "%1 和 %2 写入同一个文件（%3），其中一个会丢失")
                         .arg(outputs[i].first, outputs[j].first, outputs[j].second);
            return false;
        }
    }
    return true;
}

// restore of several modules (or kept in a batch record) asks no question
// per module and has no dry run: --yes says the user means it.
bool CheckLineRestore(const CliRequest& request, QString* error) {
    // Only restore runs over a list or with a batch record need the check.
    if (request.command != "restore" || !LineConfigRun(request)) return true;
    if (request.yes && !request.dryRun) return true;
    *error = CliText("CliOptions",
                     "restore 多台仪表（或 --batch-record）时不逐台询问，也不预演：请给出 "
                     "--yes，不用 --dry-run");
    return false;
}

// save and report: a name pattern ({address}, {identity}, {date}) whose
// words are known, and, for several modules, one that gives each a name of
// its own as far as the command line tells.
bool CheckFilePattern(const CliRequest& request, QString* error) {
    // Only save and report given a file name are checked.
    if ((request.command != "save" && request.command != "report") || request.arguments.isEmpty())
        return true;
    const std::string pattern = request.arguments.front().toStdString();
    const NamePatternCheck check = CheckNamePattern(pattern);
    if (check.problem == NamePatternProblem::UnknownWord) {
        *error = CliText("CliOptions",
                         "文件名中的“{%1}”不是已知的名称：可用 {address}、{identity}、{date}")
                     .arg(QString::fromStdString(check.word));
        return false;
    }
    if (check.problem == NamePatternProblem::Unclosed) {
        *error =
            CliText("CliOptions", "文件名“%1”中的“{”没有对应的“}”").arg(request.arguments.front());
        return false;
    }
    const bool several = request.moduleAddresses.size() > 1;
    // For several modules the name must be a pattern, and a pattern that may give two modules one
    // name must hold {identity}.
    if (several && (!IsNamePattern(pattern) ||
                    (PatternMayClash(pattern) && !PatternHolds(pattern, "identity")))) {
        *error = CliText("CliOptions",
                         "%1台仪表会写入同一个文件“%2”：文件名中请用 {address}（或 {identity}）")
                     .arg(request.moduleAddresses.size())
                     .arg(request.arguments.front());
        return false;
    }
    return true;
}

// A monitor hears a line: a serial port's, or a transparent gateway's. Its
// rate and parity are searched on a port of ours only.
bool CheckMonitorLine(const CliRequest& request, QString* error) {
    // Every other command passes this check.
    if (request.command != "monitor-line") return true;
    if (request.line.link == LinkKind::ModbusTcp) {
        *error = CliText("CliOptions",
                         "monitor-line 监听一条总线：请用 --port，或用 --tcp 连接转发 RTU 帧的网关"
                         "（Modbus TCP 网关只转发请求和应答，没有总线可听）");
        return false;
    }
    // --find-line needs a serial port of ours; --tcp is refused along with it.
    if (request.findLine && request.line.link != LinkKind::Serial) {
        *error = CliText("CliOptions", "--find-line 需要串口：网关串口的速率和校验由网关设定");
        return false;
    }
    return true;
}

// QCommandLineParser words its errors in English whatever the language: they
// are said again in the language in force.
QString ParserError(const QCommandLineParser& parser) {
    // A one-letter name gets one dash, others two: "x" is shown as "-x", "foo" as "--foo".
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.constFirst();
        return CliText("CliOptions", "未知选项：%1")
            .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    // "Missing value after '--port'.", "Unexpected value after '--json=x'."
    const QString text = parser.errorText();
    // The option is the text between the first and last quote: "Missing value after '--port'."
    // gives "--port"; with no quotes it is the whole text.
    const qsizetype open = text.indexOf('\''), close = text.lastIndexOf('\'');
    const QString option = open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : text;
    if (text.startsWith(QLatin1String("Missing value")))
        return CliText("CliOptions", "%1 后面缺少值").arg(option);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return CliText("CliOptions", "%1 不带值").arg(option);
    // Any other parser error is passed on as QCommandLineParser gave it.
    return text;
}

bool CheckCode(const CliRequest& request, QString* error) {
    // info is not null here, since ParseCommand already refused an unknown command.
    const CommandInfo* info = FindCommand(request.command);
    if (info->needsCode && !request.hasCode) {
        *error = CliText("CliOptions", "%1 命令需要访问密码：--code 或 TARVO_CODE").arg(info->name);
        return false;
    }
    return true;
}

}  // namespace

bool LineConfigRun(const CliRequest& request) {
    // Example: restore with --address 1-4, or diff with --batch-record, is a line run; restore of
    // one module without a batch record is not.
    return (request.command == "restore" || request.command == "diff") &&
           (!request.moduleAddresses.empty() || !request.batchRecordFile.isEmpty());
}

bool JsonAsked(const QStringList& arguments) {
    // Starts after the program name and stops at "--"; only an exact "--json" counts, so
    // "--json=x" does not.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) break;
        if (arguments[i] == QLatin1String("--json")) return true;
    }
    return false;
}

// The raw bytes of argv are checked; the first invalid argument is reported with its bad bytes
// escaped, and an empty result means all were valid UTF-8.
QString InvalidUtf8Argument(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QUtf8StringView(bytes).isValidUtf8()) continue;
        return CliText("CliOptions",
                       "参数“%1”不是有效的UTF-8文本：文件名和参数须为UTF-8，请改名后再试")
            .arg(EscapedBytes(bytes));
    }
    return {};
}

std::optional<Language> LanguageOption(const QStringList& arguments, QString* error) {
    std::optional<QString> word;
    const QString prefix = QStringLiteral("--lang=");
    // The last --lang wins; "--lang" as the final argument, with no value after it, is ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--lang") && i + 1 < arguments.size())
            word = arguments[++i];
        else if (a.startsWith(prefix))
            word = a.mid(prefix.size());
    }
    // No --lang gives nullopt with no error; an unknown word gives nullopt with the error set, so
    // the caller tells the two apart by the error.
    if (!word) return std::nullopt;
    const std::optional<Language> language = ParseLanguageCode(*word);
    if (!language) *error = CliText("CliOptions", "--lang：“%1”不是 en 或 zh").arg(*word);
    return language;
}

ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& environmentCode,
                              CliRequest* request, QString* error) {
    QCommandLineParser parser;
    // Compacted short options: "-vy" is read as -v -y.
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
                       kAddresses,
                       kForce,
                       kFrom,
                       kTo,
                       kRate,
                       kNewParity,
                       kBatchRecord,
                       kLang});
    // Unknown options, a missing value or an unexpected one fail here, before any field of the
    // request is set.
    if (!parser.parse(arguments)) {
        *error = ParserError(parser);
        return ParseOutcome::UsageError;
    }
    // Help and version are answered before any check, so "--help" with a bad command still shows
    // help.
    if (parser.isSet(kHelp)) return ParseOutcome::Help;
    if (parser.isSet(kVersion)) return ParseOutcome::Version;
    *request = CliRequest{};
    request->json = parser.isSet(kJson);
    request->verbose = parser.isSet(kVerbose);
    // The order is needed: ParseCommand comes first so later checks know the command,
    // ParseRecordFiles before CheckDistinctOutputs, and ParseCode before CheckCode.
    if (!ParseCommand(parser, request, error) || !ParseRecordFiles(parser, request, error) ||
        !CheckDistinctOutputs(*request, error) || !ParseLine(parser, &request->line, error) ||
        !ParseAddress(parser, request, error) || !CheckFilePattern(*request, error) ||
        !CheckLineRestore(*request, error) || !ParseCode(parser, environmentCode, request, error) ||
        !CheckCode(*request, error) || !CheckMonitorLine(*request, error))
        return ParseOutcome::UsageError;
    return ParseOutcome::Run;
}

}  // namespace tarvo::cli
