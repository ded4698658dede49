// read (all), save and diff: the window's configuration reads and files.
#include <QJsonArray>
#include <QJsonObject>

#include "CliTexts.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ModuleFiles.h"
#include "module/ConfigCompare.h"
#include "module/ConfigFile.h"
#include "texts/CompareTexts.h"
#include "texts/ConfigFileTexts.h"

namespace tarvo::cli {
namespace {

// A short name for turning the module layer's std::string into a QString.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Joins the group and the name with a slash: group "A" and name "B" give "A/B".
QString Label(const std::string& group, const std::string& name) {
    return Q(group) + '/' + Q(name);
}

// Adds the kind, raw value, text and read-only and hidden flags to the page, name and address that
// ConfigParamJson gives.
QJsonObject ParamJson(const ConfigParam& param) {
    QJsonObject o = ConfigParamJson(param);
    o.insert("kind", ParamKindName(param.kind));
    o.insert("value", param.value);
    o.insert("text", Q(param.text));
    o.insert("readOnly", param.readOnly);
    o.insert("hidden", param.hidden);
    return o;
}

}  // namespace

int RunReadAll(const CliRequest& request, SignalContext& context) {
    ConfigRun run(request, context);
    // ReadModule has already reported any failure, so only its code is passed on.
    if (const int code = run.ReadModule(); code != kExitDone) return code;
    QJsonArray parameters;
    for (const ConfigParam& param : run.Module().params) {
        // With --json each parameter is collected into the array. Otherwise each one prints as a
        // tab-separated line of label, doubled address and text; address 5 prints as 10.
        if (request.json)
            parameters.append(ParamJson(param));
        else
            PrintOut(QStringLiteral("%1\t%2\t%3")
                         .arg(Label(param.group, param.name))
                         .arg(2 * param.address)
                         .arg(Q(param.text)));
    }
    // The array is merged into the held JSON document rather than printed here.
    if (request.json) HoldJsonResult(QJsonObject{{"parameters", parameters}});
    return kExitDone;
}

int RunSave(const CliRequest& request, SignalContext& context) {
    return RunModuleFiles(
        request, context,
        [&](ConfigRun& run, const FileNameOf& nameOf, QJsonObject* done, QString* said) {
            // The file name is worked out only after the module has been read, because it comes
            // from the connected module's info.
            if (const int code = run.ReadModule(); code != kExitDone) return code;
            const QString path = nameOf(run.Session().Info());
            ConfigFileError error;
            // A write failure names the path together with the file error's text.
            if (WriteConfigFile(path, run.Module(), &error) != kConfigOk)
                return Fail(request, kExitModule,
                            QStringLiteral("%1: %2").arg(path, Q(ConfigFileErrorText(error))));
            // The count is the number of parameters in the snapshot that was just read.
            const qint64 count = qint64(run.Module().params.size());
            *done = QJsonObject{{"file", path}, {"parameters", count}};
            *said = CliText("ConfigCommands", "%1 个参数已保存到 %2").arg(count).arg(path);
            return kExitDone;
        });
}

int RunDiff(const CliRequest& request, SignalContext& context) {
    // With an address list, each module is compared in turn by RunLineDiff.
    if (LineConfigRun(request)) return RunLineDiff(request, context);
    const QString path = request.arguments.front();
    ConfigSnapshot file;
    // The file is read and checked before a session exists, so a bad file ends the command before
    // the port is opened.
    if (const int code = ReadConfigArgument(request, path, &file); code != kExitDone) return code;
    ConfigRun run(request, context);
    if (const int code = run.ReadModule(); code != kExitDone) return code;
    const std::vector<ConfigDifference> differences = CompareModuleWithFile(run.Module(), file);
    QJsonArray list;
    for (const ConfigDifference& d : differences) {
        // The flag selects the side of the difference: true gives the module's text and false
        // gives the file's.
        const QString module = Q(DifferenceSideText(d, true));
        const QString inFile = Q(DifferenceSideText(d, false));
        if (request.json) {
            list.append(QJsonObject{{"page", Q(d.group)},
                                    {"name", Q(d.name)},
                                    {"address", 2 * d.address},
                                    {"module", module},
                                    {"file", inFile}});
        } else {
            PrintOut(QStringLiteral("%1\t%2\t%3\t%4")
                         .arg(Label(d.group, d.name))
                         .arg(2 * d.address)
                         .arg(module, inFile));
        }
    }
    // The "no differences" sentence is printed only in plain output; JSON output carries an empty
    // list instead.
    if (request.json)
        HoldJsonResult(QJsonObject{{"file", path}, {"differences", list}});
    else if (differences.empty())
        PrintOut(QString::fromStdString(NoDifferencesText()));
    // Any difference at all gives kExitDifferences, even though the command itself succeeded.
    return differences.empty() ? kExitDone : kExitDifferences;
}

}  // namespace tarvo::cli
