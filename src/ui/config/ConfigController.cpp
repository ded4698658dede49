/*
 * Owns the bar of four configuration buttons and runs what they start: saving the module's
 * configuration, comparing it with a file or two files with each other, restoring from a file, and
 * writing a commissioning report. Every path that needs the module goes through ReadConfigThen. It
 * copies the session's module, line, access code and master at the click, reads on the session's
 * operation runner, and calls the given continuation only after a successful read. Restore adds a
 * plan dialog and a second, writing operation, after which ModuleValuesChanged is emitted.
 */
#include "ConfigController.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "ConfigCompareForm.h"
#include "ConfigFileNames.h"
#include "ConfigQuestions.h"
#include "ConfigRestoreForm.h"
#include "ReportPdf.h"
#include "RestoreOutcome.h"
#include "files/WholeFile.h"
#include "modbus/ModbusMaster.h"
#include "module/ConfigFile.h"
#include "module/ConfigRead.h"
#include "module/ConfigRestore.h"
#include "module/OperationAccess.h"
#include "session/FileChooser.h"
#include "session/LineSession.h"
#include "texts/ConfigFileTexts.h"
#include "texts/FailureTexts.h"
#include "texts/ReportHtml.h"
#include "texts/RestoreTexts.h"
#include "toolkit/IMessages.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ConfigController::ConfigController(LineSession& session, WindowServices services, QWidget* window)
    : QObject(window), session_(session), services_(std::move(services)), window_(window) {}

QWidget* ConfigController::BuildConfigBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    SaveConfigBtn = Named(new QPushButton(bar), "SaveConfigBtn");
    CompareConfigBtn = Named(new QPushButton(bar), "CompareConfigBtn");
    RestoreConfigBtn = Named(new QPushButton(bar), "RestoreConfigBtn");
    ReportBtn = Named(new QPushButton(bar), "ReportBtn");
    // Called once the buttons exist, since it sets their texts.
    RetranslateUi();
    for (QPushButton* b : {SaveConfigBtn, CompareConfigBtn, RestoreConfigBtn, ReportBtn}) {
        row->addWidget(b);
        // EnableConfigButtons later turns all four on or off together.
        b->setEnabled(false);  // until the pages are unlocked
        session_.AddOperationControl(b);
    }
    row->addStretch(1);
    connect(SaveConfigBtn, &QPushButton::clicked, this, &ConfigController::SaveConfigBtnClick);
    connect(CompareConfigBtn, &QPushButton::clicked, this,
            &ConfigController::CompareConfigBtnClick);
    connect(RestoreConfigBtn, &QPushButton::clicked, this,
            &ConfigController::RestoreConfigBtnClick);
    connect(ReportBtn, &QPushButton::clicked, this, &ConfigController::ReportBtnClick);
    return bar;
}

void ConfigController::RetranslateUi() {
    SaveConfigBtn->setText(tr("保存参数到文件"));
    CompareConfigBtn->setText(tr("与文件比较"));
    RestoreConfigBtn->setText(tr("从文件恢复参数"));
    ReportBtn->setText(tr("生成调试报告"));
}

void ConfigController::EnableConfigButtons(bool enabled) {
    for (QPushButton* b : {SaveConfigBtn, CompareConfigBtn, RestoreConfigBtn, ReportBtn})
        b->setEnabled(enabled);
}

BusLine ConfigController::CurrentLine() const {
    // The line the module was connected on, not what the settings page shows
    // now: it may have been edited since.
    return session_.Line().value_or(BusLine{});
}

RunReadMemory& ConfigController::ConfigReadMemory() {
    // Runs refused by one module say nothing about the next one connected.
    const std::string module =
        IdentityText(session_.Module()) + "/" + std::to_string(session_.Module().slave);
    if (module != configSession_) {
        configReadMemory_.Clear();
        configSession_ = module;
    }
    return configReadMemory_;
}

// Reads the module's configuration (and, with `live`, its live values) as one
// operation, then hands the result to `then` on the window's thread.
void ConfigController::ReadConfigThen(std::function<QString()> title, bool live,
                                      std::function<void(ConfigReadResult&)> then) {
    // Shared by the work and finish lambdas; the finish step reads what the work step wrote.
    auto result = std::make_shared<ConfigReadResult>();
    // These values are taken at the click and copied into the work lambda, so the read uses them
    // even if the session changes meanwhile.
    const ModuleInfo info = session_.Module();
    const BusLine line = CurrentLine();
    RunReadMemory* memory = &ConfigReadMemory();
    const int32_t code = session_.AccessCode();
    TModbusMaster* master = session_.Master.get();
    ICaller* caller = &session_;
    session_.RunOperation(
        std::move(title),
        [=](IOperationContext& context) {
            OperationAccess access(*master, context);
            ReadModuleConfig(ModuleLink{access, caller, info.slave, code}, info, line,
                             {ReadMode::Runs, memory}, live, context, result.get());
        },
        [this, result, then, line] {
            // A cancelled read ends silently.
            if (result->code == kConfigCancelled) return;
            if (result->code != kConfigOk) {
                services_.messages->Error(
                    window_,
                    tr("读取仪表参数失败：") + Q(ReadFailureText(result->failure, LinkName(line))));
                return;
            }
            // Only a successful read reaches the continuation.
            then(*result);
        });
}

void ConfigController::SaveConfigBtnClick() {
    const QString proposed = tr("参数_") +
                             FileStem(Q(IdentityText(session_.Module())), services_.Now()) +
                             QString::fromLatin1(kConfigFileSuffix);
    const QString chosen = services_.files->SaveFileName(window_, FileKind::Config, proposed);
    if (chosen.isEmpty()) return;
    // WithConfigSuffix may change the chosen name, so MayReplace is given both the chosen name and
    // the path that will be written.
    const QString path = WithConfigSuffix(chosen);
    if (!MayReplace(services_, window_, tr("保存参数到文件"), chosen, path)) return;
    ReadConfigThen([] { return tr("正在保存参数..."); }, false,
                   [this, path](ConfigReadResult& r) {
                       ConfigFileError error;
                       // Only the module snapshot is saved; this read took no live values.
                       if (WriteConfigFile(path, r.module, &error) != kConfigOk) {
                           services_.messages->Error(
                               window_, tr("保存参数失败：") + Q(ConfigFileErrorText(error)));
                           return;
                       }
                       services_.messages->Information(
                           window_,
                           tr("已保存%1个参数到\n%2").arg(r.module.params.size()).arg(path));
                   });
}

bool ConfigController::ReadCheckedFile(const QString& path, ConfigSnapshot* file) {
    ConfigFileError error;
    if (ReadConfigFile(path, file, &error) != kConfigOk) {
        services_.messages->Error(window_, Q(ConfigFileErrorText(error)));
        return false;
    }
    return true;
}

void ConfigController::ShowDifferences(const std::vector<ConfigDifference>& differences,
                                       const QString& leftTitle, const QString& rightTitle) {
    TConfigCompareForm dialog(services_.files, services_.messages, window_);
    dialog.Show(differences, leftTitle, rightTitle);
    services_.RunDialog(&dialog);
}

void ConfigController::CompareConfigBtnClick() {
    const QStringList paths = services_.files->OpenFileNames(window_, FileKind::Config);
    if (paths.isEmpty()) return;
    auto file = std::make_shared<ConfigSnapshot>();
    // The first file is read and checked before the module is touched; an unreadable file ends the
    // compare with its error.
    if (!ReadCheckedFile(paths[0], file.get())) return;
    const QString fileTitle = tr("文件 ") + QFileInfo(paths[0]).fileName();
    // With more than two files chosen, only the first two are compared.
    if (paths.size() >= 2) {
        // Two files: compared with each other, without the module.
        ConfigSnapshot other;
        if (!ReadCheckedFile(paths[1], &other)) return;
        ShowDifferences(CompareConfigs(*file, other), fileTitle,
                        tr("文件 ") + QFileInfo(paths[1]).fileName());
        return;
    }
    // With one file the module is read and compared against it, the module's values in the left
    // column.
    ReadConfigThen([] { return tr("正在读取仪表参数..."); }, false,
                   [this, file, fileTitle](ConfigReadResult& r) {
                       ShowDifferences(CompareModuleWithFile(r.module, *file), tr("仪表中的值"),
                                       fileTitle);
                   });
}

void ConfigController::RestoreConfigBtnClick() {
    const QStringList paths = services_.files->OpenFileNames(window_, FileKind::Config);
    if (paths.isEmpty()) return;
    auto file = std::make_shared<ConfigSnapshot>();
    if (!ReadCheckedFile(paths[0], file.get())) return;
    const ModuleInfo info = session_.Module();
    // The refusal check runs before the module is read, so a refused file causes no bus traffic.
    if (const RestoreRefusal refusal = RestoreRefusalOf(*file, info);
        refusal.kind != RefusalKind::None) {
        services_.messages->Error(window_, Q(RestoreRefusalText(refusal)));
        return;
    }
    ReadConfigThen(
        [] { return tr("正在读取仪表参数..."); }, false,
        [this, file, info](ConfigReadResult& r) { ShowRestorePlan(*file, r.module, info); });
}

// The plan between file and module, and "写入" carries it out.
void ConfigController::ShowRestorePlan(const ConfigSnapshot& file, const ConfigSnapshot& module,
                                       const ModuleInfo& info) {
    // The dialog plans again when its tick changes, while these are in scope.
    TConfigRestoreForm dialog(
        [&file, &module, &info](bool calibration) {
            return PlanRestore(file, module, info, RestoreOptions{calibration});
        },
        [this](QWidget* parent, const QString& text) {
            return ConfirmQuestion(services_, parent, text);
        },
        window_);
    // Anything but acceptance leaves the module untouched.
    if (services_.RunDialog(&dialog) != QDialog::Accepted) return;
    RunRestore(dialog.Plan());
}

void ConfigController::RunRestore(const RestorePlan& plan) {
    auto result = std::make_shared<RestoreReport>();
    const uint8_t slave = session_.Module().slave;
    const int32_t code = session_.AccessCode();
    TModbusMaster* master = session_.Master.get();
    ICaller* caller = &session_;
    session_.RunOperation(
        [] { return tr("正在恢复参数..."); },
        [=](IOperationContext& context) {
            // Both lambdas hold their own copy of the plan, so they do not depend on the dialog
            // that produced it.
            OperationAccess access(*master, context, true);
            *result = ExecuteRestore(ModuleLink{access, caller, slave, code}, plan, context);
        },
        [this, result, plan, link = LinkName(CurrentLine())] {
            const QString text = RestoreOutcomeText(plan, *result, link);
            // A partial restore warns, a full success informs, anything else is an error.
            if (result->Partial())
                services_.messages->Warning(window_, text);
            else if (result->result == kConfigOk)
                services_.messages->Information(window_, text);
            else
                services_.messages->Error(window_, text);
            emit ModuleValuesChanged();  // show what the module holds now
        });
}

void ConfigController::ReportBtnClick() {
    const QString proposed = tr("调试报告_") +
                             FileStem(Q(IdentityText(session_.Module())), services_.Now()) +
                             QStringLiteral(".pdf");
    const QString chosen = services_.files->SaveFileName(window_, FileKind::Report, proposed);
    if (chosen.isEmpty()) return;
    QString path = chosen;
    // A name without the .pdf ending in any case gets it: "report" becomes "report.pdf", while
    // "report.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    if (!MayReplace(services_, window_, tr("生成调试报告"), chosen, path)) return;
    // This read also takes live values, which the report is built from alongside the
    // configuration.
    ReadConfigThen([] { return tr("正在生成调试报告..."); }, true,
                   [this, path](ConfigReadResult& r) { WriteReport(path, r); });
}

void ConfigController::WriteReport(const QString& path, const ConfigReadResult& read) {
    const std::string html = CommissioningReportHtml(read.module, read.live);
    // The HTML beside the PDF was not named by the user: it never replaces
    // a file.
    const QString htmlPath = FreeFileName(path.left(path.size() - 4) + QStringLiteral(".html"));
    std::string error;
    // The PDF is written first; if it fails, no HTML is written.
    if (!WriteReportPdf(path, html, &error)) {
        services_.messages->Error(window_, tr("保存调试报告失败：") + Q(error));
        return;
    }
    FileFailure failure;
    if (!WriteWholeFile(htmlPath, QByteArray::fromStdString(html), &failure)) {
        services_.messages->Error(window_, tr("保存调试报告失败：") + Q(FileFailureText(failure)));
        return;
    }
    // Both paths are named, since the HTML's name may differ from the PDF's stem.
    services_.messages->Information(window_, tr("调试报告已保存：\n%1\n%2").arg(path, htmlPath));
}

}  // namespace tarvo
