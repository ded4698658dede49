// Configuration files and the commissioning report from the main window:
// "保存参数到文件", "与文件比较", "从文件恢复参数" and "生成调试报告". The
// module work is the operations of src/module, run through the operation
// runner; this file only asks for files, shows tables and says how it went.
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

#include "MainForm.h"
#include "config/ConfigCompareForm.h"
#include "config/ConfigRestoreForm.h"
#include "config/ReportPdf.h"
#include "modbus/ModbusMaster.h"
#include "module/ConfigCompare.h"
#include "module/ConfigFile.h"
#include "module/ConfigRestore.h"
#include "module/ConfigSnapshot.h"
#include "module/LiveValues.h"
#include "module/OperationAccess.h"
#include "module/WholeFile.h"
#include "paramdb/ParamDb.h"
#include "texts/ConfigFileTexts.h"
#include "texts/FailureTexts.h"
#include "texts/ReportHtml.h"
#include "texts/RestoreTexts.h"
#include "toolkit/IFileDialogs.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

// Both filters hold non-Latin text, so their users read them with QString::fromUtf8 rather than
// fromLatin1.
const char kConfigFilter[] = "参数文件 (*.tarvo.json)";
const char kPdfFilter[] = "PDF文件 (*.pdf)";

// Converts the std::string texts of the module and text layers; QString::fromStdString reads them
// as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Each character outside 0-9, A-Z, a-z, '_', '.' and '-' becomes '_', and the stamp follows. For
// example, identity "A B/1" gives "A_B_1_" followed by yyyyMMdd_HHmmss.
QString FileStem(const QString& identity, const QDateTime& now) {
    QString stem = identity;
    stem.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z_.-]")), QStringLiteral("_"));
    return stem + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

// `path`, or the first of "name_2.ext", "name_3.ext", ... that no file has:
// a file written beside the one the user chose must replace nothing the
// user was not asked about.
QString FreeFileName(const QString& path) {
    // A path nothing occupies is returned unchanged, so the common case costs one existence check.
    if (!QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    // completeBaseName strips only the last suffix, and the directory is kept. For example,
    // "dir/r.v1.html" gives stem "dir/r.v1", suffix ".html" and first candidate "dir/r.v1_2.html".
    const QString stem = info.dir().filePath(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Counting starts at 2 and stops at the first name not taken, so the loop ends as soon as a
    // free number is reached.
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace

// What an operation found, handed from the worker to the window's thread.
struct ConfigReadResult {
    // The finishing step of ReadConfigThen stays silent on kConfigCancelled, reports `failure` on
    // any other code but kConfigOk, and calls its continuation only on kConfigOk.
    int32_t code = kConfigOk;
    ReadFailure failure;
    ConfigSnapshot module;
    // Stays empty unless live values were asked for and the snapshot read succeeded.
    std::vector<LiveValue> live;
};

// All four buttons start disabled, and EnableConfigButtons switches them together. The trailing
// stretch keeps them packed to the left.
QWidget* TMainForm::BuildConfigBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    SaveConfigBtn = new QPushButton(QStringLiteral("保存参数到文件"), bar);
    CompareConfigBtn = new QPushButton(QStringLiteral("与文件比较"), bar);
    RestoreConfigBtn = new QPushButton(QStringLiteral("从文件恢复参数"), bar);
    ReportBtn = new QPushButton(QStringLiteral("生成调试报告"), bar);
    SaveConfigBtn->setObjectName(QStringLiteral("SaveConfigBtn"));
    CompareConfigBtn->setObjectName(QStringLiteral("CompareConfigBtn"));
    RestoreConfigBtn->setObjectName(QStringLiteral("RestoreConfigBtn"));
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    for (QPushButton* b : {SaveConfigBtn, CompareConfigBtn, RestoreConfigBtn, ReportBtn}) {
        row->addWidget(b);
        b->setEnabled(false);  // until the pages are unlocked
    }
    row->addStretch(1);
    connect(SaveConfigBtn, &QPushButton::clicked, this, &TMainForm::SaveConfigBtnClick);
    connect(CompareConfigBtn, &QPushButton::clicked, this, &TMainForm::CompareConfigBtnClick);
    connect(RestoreConfigBtn, &QPushButton::clicked, this, &TMainForm::RestoreConfigBtnClick);
    connect(ReportBtn, &QPushButton::clicked, this, &TMainForm::ReportBtnClick);
    return bar;
}

// Uses the buttons BuildConfigBar creates, so it needs that to have run first.
void TMainForm::SetUpConfigButtons() {
    for (QPushButton* b : {SaveConfigBtn, CompareConfigBtn, RestoreConfigBtn, ReportBtn})
        AddOperationControl(b);
}

void TMainForm::EnableConfigButtons(bool enabled) {
    for (QPushButton* b : {SaveConfigBtn, CompareConfigBtn, RestoreConfigBtn, ReportBtn})
        b->setEnabled(enabled);
}

// Copies info.decimals.size() entries, so the session's decimals array must hold at least that
// many.
ModuleInfo TMainForm::ConnectedModule() const {
    ModuleInfo info;
    info.slave = session_->Module.slave;
    info.firmware = session_->Module.firmware;
    info.identity = session_->Module.identity;
    info.channelCount = session_->Module.channelCount;
    std::copy_n(session_->Module.decimals.begin(), info.decimals.size(), info.decimals.begin());
    return info;
}

ModuleLine TMainForm::CurrentLine() const {
    // The line the module was connected on, not what the settings page shows
    // now: it may have been edited since.
    return session_->Line().value_or(ModuleLine{});
}

RunReadMemory& TMainForm::ConfigReadMemory() {
    // Runs refused by one module say nothing about the next one connected.
    const ModuleInfo info = ConnectedModule();
    // The key joins identity and address. The same module moved from address 3 to 4 gives a new
    // key and clears the memory, just like a different module would.
    const std::string session = IdentityText(info) + "/" + std::to_string(info.slave);
    if (session != configSession_) {
        configReadMemory_.Clear();
        configSession_ = session;
    }
    return configReadMemory_;
}

// Reads the module's configuration (and, with `live`, its live values) as one
// operation, then hands the result to `then` on the window's thread.
void TMainForm::ReadConfigThen(const QString& title, bool live,
                               std::function<void(ConfigReadResult&)> then) {
    // Shared so that the worker writes it and the finishing step reads it after ReadConfigThen has
    // returned.
    auto result = std::make_shared<ConfigReadResult>();
    // Module, line, memory and access code are taken here, on the window's thread, and captured by
    // value for the worker.
    const ModuleInfo info = ConnectedModule();
    const ModuleLine line = CurrentLine();
    RunReadMemory* memory = &ConfigReadMemory();
    const int32_t code = ParamAccessCode();
    RunOperation(
        title,
        [this, result, info, line, memory, code, live](IOperationContext& context) {
            // No stop at the first time-out: a module may let a run read time
            // out and still answer one-value reads. A silent module still
            // costs only two time-outs (the run, then its first value).
            OperationAccess access(*Master, context);
            const ModuleLink link{access, this, info.slave, code};
            result->code = ReadConfigSnapshot(link, info, line, {ReadMode::Runs, memory}, context,
                                              &result->module, &result->failure);
            // Live values are read only after a good snapshot. A failure there replaces `code`, so
            // `then` is not reached.
            if (result->code == kConfigOk && live) {
                result->code = ReadLiveValues(link, info.channelCount, info.decimals.data(),
                                              &result->live, &result->failure);
            }
        },
        [this, result, then] {
            if (result->code == kConfigCancelled) return;
            if (result->code != kConfigOk) {
                Messages().Error(this, QStringLiteral("读取仪表参数失败：") +
                                           Q(ReadFailureText(result->failure)));
                return;
            }
            // The result is handed over by reference; the continuation may copy what it keeps.
            then(*result);
        });
}

void TMainForm::SaveConfigBtnClick() {
    const QDateTime now = services_.Now();
    const QString proposed =
        QStringLiteral("参数_") + FileStem(Q(IdentityText(ConnectedModule())), now) +
        QString::fromLatin1(kConfigFileSuffix);
    const QString chosen =
        services_.fileDialogs->SaveFileNameAs(this, proposed, QString::fromUtf8(kConfigFilter),
                                              QString::fromLatin1(kConfigFileSuffix + 1));
    // An empty name means the dialog was cancelled, and nothing is read from the module.
    if (chosen.isEmpty()) return;
    const QString path = WithConfigSuffix(chosen);
    if (!MayReplace(QStringLiteral("保存参数到文件"), chosen, path)) return;
    // The file is written only once the module read succeeded, so a failed read leaves no file
    // behind.
    ReadConfigThen(QStringLiteral("正在保存参数..."), false, [this, path](ConfigReadResult& r) {
        ConfigFileError error;
        if (WriteConfigFile(path, r.module, &error) != kConfigOk) {
            Messages().Error(this,
                             QStringLiteral("保存参数失败：") + Q(ConfigFileErrorText(error)));
            return;
        }
        Messages().Information(this, QStringLiteral("已保存%1个参数到\n%2")
                                         .arg(r.module.params.size())
                                         .arg(path));
    });
}

// Reports the failure itself, so callers only return on false.
bool TMainForm::ReadCheckedFile(const QString& path, ConfigSnapshot* file) {
    ConfigFileError error;
    if (ReadConfigFile(path, file, &error) != kConfigOk) {
        Messages().Error(this, Q(ConfigFileErrorText(error)));
        return false;
    }
    return true;
}

void TMainForm::ShowDifferences(const std::vector<ConfigDifference>& differences,
                                const QString& leftTitle, const QString& rightTitle) {
    TConfigCompareForm dialog(services_.fileDialogs, &Messages(), this);
    dialog.Show(differences, leftTitle, rightTitle);
    // RunDialog blocks until the comparison window closes; the dialog lives on this stack frame.
    RunDialog(&dialog);
}

void TMainForm::CompareConfigBtnClick() {
    // Only the first two chosen files are used. The first is read and checked before the second,
    // so a bad first file stops everything.
    const QStringList paths =
        services_.fileDialogs->OpenFileNames(this, QString::fromUtf8(kConfigFilter));
    if (paths.isEmpty()) return;
    auto file = std::make_shared<ConfigSnapshot>();
    if (!ReadCheckedFile(paths[0], file.get())) return;
    const QString fileTitle = QStringLiteral("文件 ") + QFileInfo(paths[0]).fileName();
    // With two files, the left column is the first file and the right column is the second,
    // matching the argument order of CompareConfigs.
    if (paths.size() >= 2) {
        // Two files: compared with each other, without the module.
        ConfigSnapshot other;
        if (!ReadCheckedFile(paths[1], &other)) return;
        ShowDifferences(CompareConfigs(*file, other), fileTitle,
                        QStringLiteral("文件 ") + QFileInfo(paths[1]).fileName());
        return;
    }
    // With one file, the module is the left side, so CompareConfigs gets the module's snapshot
    // first.
    ReadConfigThen(QStringLiteral("正在读取仪表参数..."), false,
                   [this, file, fileTitle](ConfigReadResult& r) {
                       ShowDifferences(CompareConfigs(r.module, *file), QStringLiteral("仪表中的值"),
                                       fileTitle);
                   });
}

bool TMainForm::ConfirmQuestion(QWidget* parent, const QString& text,
                                const QString& title) {
    // An empty title falls back to the restore title, which is what the restore dialog's
    // confirmation lambda relies on, since it passes none.
    QMessageBox box(QMessageBox::Question,
                    title.isEmpty() ? QStringLiteral("从文件恢复参数") : title, text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default, so Enter never confirms by accident.
    box.setDefaultButton(QMessageBox::No);
    return RunDialog(&box) == QMessageBox::Yes;
}

bool TMainForm::MayReplace(const QString& title, const QString& chosen, const QString& path) {
    // The dialog asked about the name it returned; a name the window made
    // from it (a suffix added) is asked about here.
    if (path == chosen || !QFileInfo::exists(path)) return true;
    return ConfirmQuestion(this, QStringLiteral("文件“%1”已存在，是否替换？").arg(path), title);
}

void TMainForm::RestoreConfigBtnClick() {
    const QStringList paths =
        services_.fileDialogs->OpenFileNames(this, QString::fromUtf8(kConfigFilter));
    if (paths.isEmpty()) return;
    auto file = std::make_shared<ConfigSnapshot>();
    if (!ReadCheckedFile(paths[0], file.get())) return;
    const ModuleInfo info = ConnectedModule();
    // The file is checked against the connected module before anything is read from it, so a
    // refused file costs no bus traffic.
    if (const RestoreRefusal refusal = RestoreRefusalOf(*file, info);
        refusal.kind != RefusalKind::None) {
        Messages().Error(this, Q(RestoreRefusalText(refusal)));
        return;
    }
    ReadConfigThen(QStringLiteral("正在读取仪表参数..."), false, [this, file, info](ConfigReadResult& r) {
        // Copied so that the planner lambda owns its snapshot for the dialog's whole life.
        const ConfigSnapshot module = r.module;
        TConfigRestoreForm dialog(
            [file, module, info](bool calibration) {
                return PlanRestore(*file, module, info, RestoreOptions{calibration});
            },
            [this](QWidget* parent, const QString& text) { return ConfirmQuestion(parent, text); },
            this);
        // Any result but Accepted writes nothing.
        if (RunDialog(&dialog) != QDialog::Accepted) return;
        RunRestore(dialog.Plan());
    });
}

void TMainForm::RunRestore(const RestorePlan& plan) {
    auto result = std::make_shared<RestoreReport>();
    // Address and access code are taken on the window's thread before the worker starts.
    const uint8_t slave = session_->Module.slave;
    const int32_t code = ParamAccessCode();
    RunOperation(
        QStringLiteral("正在恢复参数..."),
        [this, result, plan, slave, code](IOperationContext& context) {
            OperationAccess access(*Master, context, true);
            *result = ExecuteRestore(ModuleLink{access, this, slave, code}, plan, context);
        },
        [this, result, plan] {
            const RestoreReport& report = *result;
            QString text = Q(RestoreReportText(report));
            // The note on new line settings appears only if at least one write went through, since
            // only then may the module's line have changed.
            if (plan.lineChanges && report.Count(WriteState::Written) > 0) {
                text += QStringLiteral("\n仪表的通讯设置已改为：") + LineSettingsText(plan.newLine) +
                        QStringLiteral("，请按新设置重新打开串口。");
            }
            if (report.result == kConfigOk)
                Messages().Information(this, text);
            else
                Messages().Error(this, text);
            // Runs whatever the result, so partial writes show too.
            PageControl1Change();  // show what the module holds now
        });
}

void TMainForm::ReportBtnClick() {
    const QDateTime now = services_.Now();
    const QString proposed =
        QStringLiteral("调试报告_") +
        FileStem(Q(IdentityText(ConnectedModule())), now) +
        QStringLiteral(".pdf");
    const QString chosen = services_.fileDialogs->SaveFileNameAs(
        this, proposed, QString::fromUtf8(kPdfFilter), QStringLiteral("pdf"));
    if (chosen.isEmpty()) return;
    QString path = chosen;
    // The check ignores case. For example, "R.PDF" is kept and "r" becomes "r.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    if (!MayReplace(QStringLiteral("生成调试报告"), chosen, path)) return;
    ReadConfigThen(QStringLiteral("正在生成调试报告..."), true, [this, path](ConfigReadResult& r) {
        // Built once, this HTML feeds both the PDF and the .html file.
        const std::string html = CommissioningReportHtml(r.module, r.live);
        // The HTML beside the PDF was not named by the user: it never
        // replaces a file.
        const QString htmlPath = FreeFileName(path.left(path.size() - 4) + QStringLiteral(".html"));
        std::string error;
        FileFailure failure;
        // The PDF is written first, so its failure leaves no HTML. If the HTML fails, the PDF
        // already exists.
        if (!WriteReportPdf(path, html, &error)) {
            Messages().Error(this, QStringLiteral("保存调试报告失败：") + Q(error));
            return;
        }
        if (!WriteWholeFile(htmlPath, QByteArray::fromStdString(html), &failure)) {
            Messages().Error(this,
                             QStringLiteral("保存调试报告失败：") + Q(FileFailureText(failure)));
            return;
        }
        Messages().Information(this,
                               QStringLiteral("调试报告已保存：\n%1\n%2").arg(path, htmlPath));
    });
}

}  // namespace tarvo
