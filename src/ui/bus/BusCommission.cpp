/*
 * Runs the bus table's commissioning commands. The assign command asks through AssignDialog, then
 * changes the selected module's address and, if asked, moves it to another rate or parity. Apply
 * and check take the ticked modules, a configuration file and LineRunDialog's options, then run
 * that file over each module. Each command goes through the session's RunOperation as work plus a
 * completion: the work fills shared results (AssignRun, the outcomes, the batch record), and the
 * completion reads them to report. Outcomes reach the table through ModuleMoved and ModuleNoted,
 * and the batch record can be saved from the result view.
 */
#include "BusCommission.h"

#include <QFileInfo>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "AssignDialog.h"
#include "BusPage.h"
#include "LineRunDialog.h"
#include "LineRunProgress.h"
#include "module/BusModule.h"
#include "module/ConfigFile.h"
#include "module/LineApply.h"
#include "module/LineMaster.h"
#include "module/LineRunRecorder.h"
#include "paramdb/ParamIndex.h"
#include "record/BatchRecordFile.h"
#include "session/FileChooser.h"
#include "session/LineSession.h"
#include "texts/BusTexts.h"
#include "texts/ConfigFileTexts.h"
#include "texts/FailureTexts.h"
#include "texts/LineApplyTexts.h"
#include "texts/LinkTexts.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

BusCommission::BusCommission(LineSession& session, WindowServices services, BusPage* page,
                             QWidget* window)
    : QObject(page),
      session_(session),
      services_(std::move(services)),
      page_(page),
      window_(window) {}

void BusCommission::AssignClick() {
    const int row = page_->SelectedRow();
    // Does nothing while another operation runs, when there is no line, or when no valid row is
    // selected.
    if (session_.Busy() || !session_.Line() || row < 0 || row >= int(session_.Found().size()))
        return;
    const BusModule& module = session_.Found()[row];
    const uint8_t from = module.info.slave;
    // The code field starts at the code already known for this one address.
    AssignDialog dialog(from, Q(BusModuleSentence(module.info)), KnownAccessCode({from}), window_);
    if (services_.RunDialog(&dialog) != QDialog::Accepted) return;

    AssignRequest request;
    request.from = from;
    request.to = dialog.Target();
    request.accessCode = dialog.AccessCode();
    // Every module of the table keeps its address, even one silent now.
    for (const BusModule& m : session_.Found()) request.taken.push_back(m.info.slave);
    // The move is told the other modules' addresses, leaving out the one being moved, and it uses
    // the same code as the assignment.
    LineChangeRequest change;
    change.rate = dialog.Rate();
    change.parity = dialog.NewParity();
    change.accessCode = dialog.AccessCode();
    for (const BusModule& m : session_.Found())
        if (m.info.slave != from) change.others.push_back(m.info.slave);
    const bool address = dialog.ChangesAddress();
    const bool moves = change.rate != 0 || change.parity.has_value();
    // The dialog was accepted with nothing to change, so nothing runs.
    if (!address && !moves) return;

    // The run's results live in a shared object because both lambdas hold it after this call
    // returns: the work fills it and the completion reads it.
    auto run = std::make_shared<AssignRun>();
    run->from = from;
    // The work uses its own copy of the row, not the session's list, which the completion may
    // change.
    auto own = std::make_shared<BusModule>(module);
    TModbusMaster* master = session_.Master.get();
    ICaller* caller = &session_;
    const BusLine line = *session_.Line();
    session_.RunOperation([] { return tr("正在分配地址..."); },
                          [=](IOperationContext& context) mutable {
                              ParamIndexScope scope(own->catalogue);
                              // The move starts from the old address; after a proven assignment it
                              // starts from the new one.
                              change.address = from;
                              if (address) {
                                  run->assign =
                                      AssignAddress(*master, caller, line, request, context);
                                  // A failed or cancelled assignment ends the run here, so the
                                  // move is never tried at an address that may not answer.
                                  if (run->assign->result != kAssignOk) return;
                                  change.address = run->assign->to;
                              }
                              if (!moves) return;
                              run->change = FollowToNewLine(*master, caller, line, change, context);
                              // The rest of the table stays at the line's settings and is
                              // polled there: the port goes back to them.
                              if (OpenBusLine(*master, line) < 0)
                                  run->portError = master->LastPortError();
                          },
                          [this, row, run, line] { ShowAssignOutcome(row, *run, line); });
}

void BusCommission::ShowAssignOutcome(int row, const AssignRun& run, const BusLine& line) {
    // The table may have been cleared or shortened while the work ran; in that case there is no
    // row left to update or report on.
    if (row >= int(session_.Found().size())) return;
    BusModule& module = session_.Found()[row];
    QStringList said;
    // done ends as the last step's result; with both steps it is the move's, because the move runs
    // only after a proven assignment. written becomes true once anything reached the module.
    bool done = true, written = false;
    if (const std::optional<AssignOutcome>& assign = run.assign) {
        said << Q(AssignOutcomeSentence(run.from, *assign));
        done = assign->result == kAssignOk;
        written = assign->written;
        if (done) {
            // The module open beside the bus, if it is this one, moved too.
            if (SameModule(session_.Module(), module.info)) session_.Module().slave = assign->to;
            module.info.slave = assign->to;
            // The row already holds the new address when the signal goes out, so the receiver
            // polls the module there.
            emit ModuleMoved(row);
        } else if (written) {
            emit ModuleNoted(row, tr("已写入地址%1，未确认").arg(assign->to), false);
        }
    }
    if (const std::optional<LineChangeOutcome>& change = run.change) {
        const QString settings = Q(LineFormatText(change->newLine.format));
        // module.info.slave was already updated above when the address moved, so the sentence
        // names the address the move started from.
        said << Q(LineChangeOutcomeSentence(module.info.slave, *change));
        if (const std::string others = OthersStaySentence(*change, line); !others.empty())
            said << Q(others);
        done = change->result == kLineChangeOk;
        written = written || change->written > 0;
        // The module no longer answers at the settings the rest of the line
        // is polled at.
        if (done)
            emit ModuleNoted(row, tr("已改为%1").arg(settings), true);
        else if (change->written > 0)
            emit ModuleNoted(row, tr("已写入%1，未确认").arg(settings), true);
    }
    if (run.portError) said << Q(LinkOpenFailureText(line, *run.portError));
    const QString text = said.join(QLatin1Char('\n'));
    // A cancel before any write says nothing; a cancel after a write still warns.
    const bool cancelledBeforeWrite =
        !written && ((run.assign && run.assign->result == kAssignCancelled) ||
                     (run.change && run.change->result == kLineChangeCancelled));
    // Example: the address is proven, then the move fails after one write. done is false and
    // written is true, so a warning. A port error alone turns a success into a warning when
    // anything was written, and into an error otherwise.
    if (done && !run.portError)
        services_.messages->Information(window_, text);
    else if (written)
        services_.messages->Warning(window_, text);
    else if (!cancelledBeforeWrite)
        services_.messages->Error(window_, text);
}

std::vector<uint8_t> BusCommission::TickedAddresses() {
    std::vector<uint8_t> addresses;
    const std::vector<BusModule>& found = session_.Found();
    for (int r = 0; r < int(found.size()); ++r)
        if (page_->Ticked(r)) addresses.push_back(found[r].info.slave);
    // The user is told here, so callers only need to check for an empty result.
    if (addresses.empty()) services_.messages->Error(window_, tr("请先在总线表中勾选仪表"));
    return addresses;
}

bool BusCommission::ChooseFile(ConfigSnapshot* file, QString* path) {
    // Only the first chosen path is used.
    const QStringList paths = services_.files->OpenFileNames(window_, FileKind::Config);
    if (paths.isEmpty()) return false;
    ConfigFileError error;
    // The file is read and checked before any dialog opens, so a bad file never reaches a run.
    if (ReadConfigFile(paths[0], file, &error) != kConfigOk) {
        services_.messages->Error(window_, Q(ConfigFileErrorText(error)));
        return false;
    }
    *path = paths[0];
    return true;
}

void BusCommission::ApplyClick() {
    AskAndRun(LineResultView::Run::Apply);
}

void BusCommission::CheckClick() {
    AskAndRun(LineResultView::Run::Check);
}

void BusCommission::AskAndRun(LineResultView::Run run) {
    if (session_.Busy() || !session_.Line()) return;
    // The order is: ticked modules, then the file, then the options dialog. Each step can end
    // early, and then nothing is sent.
    const std::vector<uint8_t> addresses = TickedAddresses();
    if (addresses.empty()) return;
    ConfigSnapshot file;
    QString path;
    if (!ChooseFile(&file, &path)) return;
    LineRunDialog dialog(run == LineResultView::Run::Apply, QFileInfo(path).fileName(), addresses,
                         KnownAccessCode(addresses), window_);
    if (services_.RunDialog(&dialog) != QDialog::Accepted) return;
    LineApplyOptions options;
    options.includeLineRows = dialog.IncludeLineRows();
    options.accessCode = dialog.AccessCode();
    RunOnModules(run, file, path, addresses, options);
}

void BusCommission::RunOnModules(LineResultView::Run run, const ConfigSnapshot& file,
                                 const QString& path, const std::vector<uint8_t>& addresses,
                                 const LineApplyOptions& options) {
    // The work fills the outcomes and the record and the completion reads them, so both are
    // shared.
    auto outcomes = std::make_shared<std::vector<LineModuleOutcome>>();
    auto record = std::make_shared<BatchRecord>();
    TModbusMaster* master = session_.Master.get();
    ICaller* caller = &session_;
    const BusLine line = *session_.Line();
    const bool apply = run == LineResultView::Run::Apply;
    const QString name = QFileInfo(path).fileName();
    // The file's SHA-256 is taken here, before the run, and goes into the record with the file's
    // name.
    const std::string digest = FileSha256(path);
    session_.RunOperation(
        [apply] { return apply ? tr("正在应用配置文件...") : tr("正在与文件比较..."); },
        [=](IOperationContext& context) {
            LineRunProgress progress(context);
            LineRunRecorder recorder(apply ? BatchKind::Apply : BatchKind::Check, *master, caller,
                                     options.accessCode, true, &progress);
            *outcomes = apply ? ApplyFileToModules(*master, caller, line, addresses, file, options,
                                                   progress, &recorder)
                              : CheckModulesAgainstFile(*master, caller, line, addresses, file,
                                                        options, progress, &recorder);
            *record = recorder.Record(name.toStdString(), digest);
        },
        [this, run, name, outcomes, record, line, apply] {
            // The record's words are the command line's: one sentence per module.
            for (size_t i = 0; i < record->rows.size() && i < outcomes->size(); ++i)
                record->rows[i].result = LineOutcomeSentence(
                    (*outcomes)[i], apply ? LineWork::Apply : LineWork::Check, LinkName(line));
            LineResultView view(window_);
            view.Show(run, name, *outcomes, LinkName(line));
            view.SaveRecordBtn->show();
            // The view is captured by reference, but the connection's context is the view itself,
            // so the slot cannot run after the view is destroyed.
            connect(view.SaveRecordBtn, &QPushButton::clicked, &view,
                    [this, record, &view] { SaveRecord(*record, &view); });
            services_.RunDialog(&view);
        });
}

void BusCommission::SaveRecord(const BatchRecord& record, QWidget* over) {
    // The proposed name is stamped with the current time as yyyyMMdd_HHmmss, so two saves made at
    // least a second apart propose different names.
    const QString proposed =
        tr("批次记录_%1.csv").arg(services_.Now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString path = services_.files->SaveFileName(over, FileKind::Csv, proposed);
    // An empty path means the user cancelled: nothing is written and nothing is said.
    if (path.isEmpty()) return;
    QString failedPath;
    FileFailure failure;
    const BatchWrite result = WriteBatchRecord(path, record, &failedPath, &failure);
    if (result != BatchWrite::Written) {
        // The problem text gets the path that failed and the reason.
        services_.messages->Error(over, Q(BatchWriteProblemText(result, failedPath, failure)));
        return;
    }
    services_.messages->Information(over,
                                    tr("批次记录已保存：\n%1\n%2").arg(path, BatchHtmlPath(path)));
}

int32_t BusCommission::KnownAccessCode(const std::vector<uint8_t>& addresses) const {
    // The session's code wins. Only when it is 0 are the table's modules searched, in table order,
    // for one at a listed address that has a code. Example: addresses {3, 7} where module 7 has a
    // code and 3 has none gives 7's code. Returns 0 when none is known.
    if (session_.AccessCode() != 0) return session_.AccessCode();
    for (const BusModule& m : session_.Found())
        for (const uint8_t a : addresses)
            if (m.info.slave == a && m.catalogue.accessCode != 0) return m.catalogue.accessCode;
    return 0;
}

}  // namespace tarvo
