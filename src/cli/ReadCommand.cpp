// read PARAM...: each named parameter's value as the page shows it.
#include <QJsonArray>
#include <QJsonObject>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ParamLookup.h"
#include "module/CellValue.h"
#include "module/ParamRead.h"
#include "module/ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo::cli {
namespace {

// The rows the arguments name, each admitted by the access level; exit code
// and message otherwise.
int ResolveAll(const QStringList& names, std::vector<ParamRef>* refs, QString* message) {
    // Stops at the first name that fails, so message holds only that name's reason.
    for (const QString& name : names) {
        ParamRef ref;
        const FindResult found = FindParam(name, &ref, message);
        // An ambiguous name is a usage error that needs PAGE/ROW; a missing one is reported as a
        // module error, since it is checked against the connected module's catalogue.
        if (found == FindResult::Ambiguous) return kExitUsage;
        if (found == FindResult::Missing) return kExitModule;
        // Refused when the whole group is not accessible or when the row needs a level above the
        // current one.
        if (!ParamGroupAccessible(ref.group) ||
            ParamRowLevel(ref.group, ref.row) > ParamAccessLevel()) {
            *message = CliText("ReadCommand", "%1 需要更高的访问级别（当前级别%2）")
                           .arg(ParamLabel(ref))
                           .arg(ParamAccessLevel());
            return kExitModule;
        }
        refs->push_back(ref);
    }
    return kExitDone;
}

// The value in natural units: a real row's float in its shortest decimal form
// (12.5, not 12.500000 or the float's binary noise), otherwise the whole
// number or option number the module holds.
double NaturalValue(int32_t address, float value) {
    // Rows that are not real return the truncated whole number.
    if (ParamAddressKind(address) != kKindReal) return double(TruncateToInt32(value));
    char digits[32];
    // to_chars gives the shortest text that reads back as the same float, e.g. 0.1f gives "0.1",
    // where a plain widening to double would give 0.100000001490116.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::strtod(std::string(digits, end).c_str(), nullptr);
}

}  // namespace

int RunRead(const CliRequest& request, SignalContext& context) {
    CliSession session(request);
    // The connection comes first because the names are looked up in the catalogue the connection
    // made active.
    if (const int code = ConnectSession(session, request, context); code != kExitDone) return code;
    std::vector<ParamRef> refs;
    QString message;
    if (const int code = ResolveAll(request.arguments, &refs, &message); code != kExitDone)
        return Fail(request, code, message);

    std::vector<int32_t> addresses;
    for (const ParamRef& ref : refs) addresses.push_back(ref.address);
    // Reads every address in one pass; values and failedAt use the same order as refs, since
    // addresses was built from refs.
    const ParamReadOutcome read =
        ReadParams(ModuleLink{session.Master(), &session, session.Slave(), request.code}, addresses,
                   context, [&session] { session.UpdateRecordNames(); });
    switch (read.result) {
        case kParamsRead:
            break;
        case kParamReadCancelled:
            return Fail(request, kExitCancelled, {});
        case kParamReadNoSuchRow:
        case kParamReadStatusFailed:
            // failedAt picks the address whose status query failed, for the message.
            return Fail(request, kExitModule,
                        StatusQueryFailureText(session, read.result, addresses[read.failedAt]));
        case kParamReadKeyFailed:
            return Fail(
                request, kExitModule,
                CliText("ReadCommand", "写入访问密码时发生错误：%1").arg(session.LineError()));
        default:
            return Fail(request, kExitModule,
                        CliText("ReadCommand", "读取%1时发生错误：%2")
                            .arg(ParamLabel(refs[read.failedAt]), session.LineError()));
    }
    QJsonArray results;
    // Each value is shown as its page cell text, and in JSON also as a number in natural units.
    for (size_t i = 0; i < refs.size(); ++i) {
        const ParamRef& ref = refs[i];
        const float value = read.values[i];
        const QString text = QString::fromStdString(ParamCellText(ref.address, value));
        if (request.json) {
            results.append(QJsonObject{{"page", ref.page},
                                       {"name", ref.name},
                                       {"address", 2 * ref.address},
                                       {"value", NaturalValue(ref.address, value)},
                                       {"text", text}});
        } else {
            PrintOut(
                QStringLiteral("%1\t%2\t%3").arg(ParamLabel(ref)).arg(2 * ref.address).arg(text));
        }
    }
    // JSON output gathers all rows into one object under "parameters" instead of one object per
    // row.
    if (request.json) HoldJsonResult(QJsonObject{{"parameters", results}});
    return kExitDone;
}

}  // namespace tarvo::cli
