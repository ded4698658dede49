/*
 * Runs a per-module file writer for the single --address or for each address of the list, all on
 * one ConfigRun whose session is switched from slave to slave before each write. nameOf gives each
 * file's name: the argument expanded as a pattern from that module's info, or the argument itself
 * when it is no pattern. When there are several modules and the pattern may clash, CheckNames
 * first connects every module and refuses a clash before any writer runs. A failing module does
 * not stop the rest; the first failure's code is returned, and a cancel returns at once.
 */
#include "ModuleFiles.h"

#include <QJsonArray>

#include "CliTexts.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/NamePattern.h"

namespace tarvo::cli {
namespace {

// Reads each module's identity and refuses when two would get one name.
int CheckNames(const CliRequest& request, SignalContext& context, CliSession& session,
               const std::vector<uint8_t>& addresses, const FileNameOf& nameOf) {
    // Kept in the same order as `addresses`, so the two indices FindNameClash reports map straight
    // back to the clashing addresses.
    std::vector<std::string> names;
    for (const uint8_t address : addresses) {
        // The slave is set before connecting so that Info() holds this address's identity; the
        // first module that cannot be connected ends the check with its code, before anything is
        // read or written.
        session.SetSlave(address);
        if (const int code = ConnectSession(session, request, context); code != kExitDone)
            return code;
        names.push_back(nameOf(session.Info()).toStdString());
    }
    // For example addresses {3, 7} whose modules expand to the same name give first 0 and second
    // 1, and the message names addresses 3 and 7 and that one file name.
    size_t first = 0, second = 0;
    if (!FindNameClash(names, &first, &second)) return kExitDone;
    return Fail(request, kExitModule,
                CliText("ModuleFiles",
                        "地址%1和地址%2的仪表会写入同一个文件“%3”：未读取参数，未写入任何文件")
                    .arg(addresses[first])
                    .arg(addresses[second])
                    .arg(QString::fromStdString(names[first])));
}

}  // namespace

int RunModuleFiles(const CliRequest& request, SignalContext& context,
                   const ModuleFileWriter& write) {
    // An empty list means no --address LIST was given, so the run covers just the single
    // --address.
    const std::vector<uint8_t> addresses = request.moduleAddresses.empty()
                                               ? std::vector<uint8_t>{request.address}
                                               : request.moduleAddresses;
    const QString argument = request.arguments.front();
    const std::string pattern = argument.toStdString();
    const std::string date = PatternDate();  // one date for the whole run
    // Captures pattern, argument and date by reference; all three are locals that outlive every
    // call made in this function.
    const FileNameOf nameOf = [&](const ModuleInfo& info) {
        return IsNamePattern(pattern)
                   ? QString::fromStdString(ExpandNamePattern(pattern, info, date))
                   : argument;
    };
    ConfigRun run(request, context);
    // Decides three things below: whether names are checked first, whether each printed line is
    // prefixed with its address, and the JSON shape.
    const bool several = addresses.size() > 1;
    // Without several modules, or with a pattern that cannot clash, names are not checked
    // beforehand and the first connect happens inside the writer.
    if (several && PatternMayClash(pattern)) {
        if (const int code = CheckNames(request, context, run.Session(), addresses, nameOf);
            code != kExitDone)
            return code;
    }
    int exit = kExitDone;
    QJsonArray files;
    for (const uint8_t address : addresses) {
        run.Session().SetSlave(address);
        QJsonObject done;
        QString said;
        const int code = write(run, nameOf, &done, &said);
        // A cancel returns at once: no JSON result is held here, and modules still to come are
        // left untouched.
        if (code == kExitCancelled) return code;
        // A module that failed was said; the others are still written.
        if (code != kExitDone) {
            // Only the first failure's code is kept, e.g. a module failing with 1 and a later one
            // with 2 leave the run's exit at 1.
            if (exit == kExitDone) exit = code;
            continue;
        }
        // Inserted after the writer, so this address replaces any "address" field the writer may
        // have put in `done`.
        done.insert("address", address);
        files.append(done);
        if (!request.json)
            PrintOut(several ? CliText("ModuleFiles", "地址%1：%2").arg(address).arg(said) : said);
    }
    // With several modules the list is held even when some failed; with one module nothing is held
    // when its write failed.
    if (request.json) {
        if (several)
            HoldJsonResult(QJsonObject{{"files", files}});
        else if (!files.isEmpty())
            HoldJsonResult(files.first().toObject());
    }
    // kExitDone only when every module's writer returned kExitDone.
    return exit;
}

}  // namespace tarvo::cli
