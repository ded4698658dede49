#include "PagesController.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <memory>
#include <utility>

#include "FillGrid.h"
#include "GridFillSink.h"
#include "PageOperations.h"
#include "ParamCells.h"
#include "ParamPage.h"
#include "PasswordForm.h"
#include "modbus/ModbusMaster.h"
#include "module/BusModule.h"
#include "module/CaliParam.h"
#include "module/CellValue.h"
#include "module/PageFill.h"
#include "module/PageGroups.h"
#include "module/ParamStatus.h"
#include "paramdb/ParamDb.h"
#include "serial/SerialPort.h"
#include "session/LineSession.h"
#include "texts/FailureTexts.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
PagesController::PagesController(LineSession& session, WindowServices services, QWidget* window)
    : QObject(window), session_(session), services_(std::move(services)), window_(window) {}

QPushButton* PagesController::BuildPasswordButton(QWidget* bar) {
    SetPasswordBtn = Named(new QPushButton(tr("输入密码并读取参数"), bar), "SetPasswordBtn");
    connect(SetPasswordBtn, &QPushButton::clicked, this, &PagesController::SetPasswordBtnClick);
    session_.AddOperationControl(SetPasswordBtn);
    return SetPasswordBtn;
}

QTabWidget* PagesController::BuildTabs() {
    PageControl1 = Named(new QTabWidget, "PageControl1");
    connect(PageControl1, &QTabWidget::currentChanged, this, &PagesController::PageControl1Change);
    // The tabs too, except during a page fill (see FillParamPage).
    session_.AddOperationControl(PageControl1);
    return PageControl1;
}

void PagesController::RetranslateUi() {
    SetPasswordBtn->setText(tr("输入密码并读取参数"));
    for (int i = 0; i < PageControl1->count(); ++i) {
        auto* page = qobject_cast<TParamPage*>(PageControl1->widget(i));
        if (!page || !page->Grid()) continue;
        PageControl1->setTabText(i, PageName(uint8_t(page->Grid()->Tag())));
        RetranslateFillGrid(*page->Grid());
    }
}

void PagesController::SetPasswordBtnClick() {
    if (session_.Busy()) return;
    PagesReady = false;
    // Polling rests while the code is asked for; the cycle under way ends
    // by itself, nothing here needs the line.
    if (session_.ReadMeasurementThread) session_.ReadMeasurementThread->SetPollingEnabled(false);

    if (!PasswordForm) PasswordForm = new TPasswordForm(window_, services_.messages);
    if (services_.RunDialog(PasswordForm) == QDialog::Accepted) {
        // Refused codes change nothing: the pages already built stay usable.
        if (const QString refusal = Unlock(); !refusal.isEmpty()) {
            services_.messages->Error(window_, refusal);
            PagesReady = PageControl1->count() > 0;
        }
    }
    session_.SetPolling(true);
}

QString PagesController::Unlock() {
    int code = 0;
    if (!PasswordForm->CrossEdit1->WholeNumberIn(0, PasswordForm->CrossEdit1->Maximum(), &code))
        return tr("输入错误！");
    const int32_t previousCode = ParamAccessCode();
    ParamSetAccessCode(code);

    const std::vector<uint8_t> groups = PageGroups(session_.Module().channelCount);
    if (groups.empty()) {
        ParamSetAccessCode(previousCode);
        return tr("访问码错误，未能打开任何参数页！");
    }
    BuildPages(groups);
    return {};
}

void PagesController::BuildPages(const std::vector<uint8_t>& groups) {
    ClearTabs();
    for (const uint8_t group : groups) PageControl1->addTab(new TParamPage(group), PageName(group));
    if (PageControl1->count() == 0) return;
    PagesReady = true;
    // Adding the first page already made it current, without a read.
    PageControl1->setCurrentIndex(0);
    PageControl1Change();
    emit PagesBuilt();
}

void PagesController::RemovePages() {
    ClearTabs();
    emit PagesRemoved();
}

void PagesController::ClearTabs() {
    PagesReady = false;
    while (PageControl1->count() > 0) {
        QWidget* page = PageControl1->currentWidget();
        PageControl1->removeTab(PageControl1->currentIndex());
        delete page;
    }
}

void PagesController::RememberUnlocked() {
    unlocked_.reset();
    if (session_.Line() && PagesReady)
        unlocked_ = UnlockedModule{session_.Module(), ParamAccessCode()};
}

void PagesController::ModuleConnected() {
    SetPasswordBtn->setEnabled(true);
    // Connecting resets the access code. The same module at the same
    // address (connected again, say after its rate was changed) keeps its
    // pages with the code that opened them; pages of any other module are
    // not this one's and go, with what needs them, until it is unlocked.
    const std::optional<UnlockedModule> unlocked = std::exchange(unlocked_, std::nullopt);
    if (unlocked && SameModule(unlocked->module, session_.Module()) && PageControl1->count() > 0) {
        ParamSetAccessCode(unlocked->code);
        PagesReady = true;
        return;
    }
    RemovePages();
}

void PagesController::ModuleReturned(bool sameModule) {
    if (sameModule) {
        // The page in view whose fill the loss cut short is read now that
        // the module answers again.
        auto* page = qobject_cast<TParamPage*>(PageControl1->currentWidget());
        if (PagesReady && page && page->NotRead()) FillParamPage(page->Grid());
        return;
    }
    // Another module, or other firmware: its pages and access level are not
    // these; the connection reset the access code, so it is asked again.
    RemovePages();
    SetPasswordBtnClick();
}

void PagesController::ForgetModule() {
    // Pages and unlocking belong to the module that was identified; after a
    // failed attempt no operation may reach whatever answers now.
    RemovePages();
    SetPasswordBtn->setEnabled(false);
}

void PagesController::PageControl1Change() {
    if (!PagesReady) return;
    auto* page = qobject_cast<TParamPage*>(PageControl1->currentWidget());
    if (page && page->Grid()) FillParamPage(page->Grid());
}

void PagesController::FillParamPage(QWidget* widget, std::function<void()> then) {
    auto* grid = qobject_cast<ParamGrid*>(widget);
    if (!IsPageGrid(grid)) return;
    if (session_.Busy()) {
        // Another page came into view while one is read: that fill ends at
        // once and this page's begins when it has.
        if (Filling()) {
            pendingFill_ = grid;
            session_.Cancel();
        }
        return;
    }
    pendingFill_ = nullptr;
    fillRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit ProgressShown(tr("正在读取参数..."));
    grid->ClearCells();
    StartFill(grid, std::move(then));
}

void PagesController::StartFill(ParamGrid* grid, std::function<void()> then) {
    // The page tabs stay usable: choosing another page cancels this fill.
    session_.KeepUsableNext(PageControl1);
    const uint8_t group = uint8_t(grid->Tag());
    RunPageFill(session_, group, std::make_shared<GridFillSink>(this, grid),
                [this, guarded = QPointer<ParamGrid>(grid), group, then = std::move(then)](
                    int32_t result, int32_t lineResult) {
                    FillEnd end;
                    end.group = group;
                    end.result = result;
                    end.lineResult = lineResult;
                    FillEnded(guarded, end, then);
                });
}

void PagesController::FillEnded(ParamGrid* grid, FillEnd end, const std::function<void()>& then) {
    QApplication::restoreOverrideCursor();
    emit ProgressHidden();
    fillRunning_ = false;
    // After the window began closing nothing more is said.
    if (!session_.Master->Aborted()) ShowFillEnd(grid, end);
    if (pendingFill_) {
        QPointer<ParamGrid> next = pendingFill_;
        pendingFill_ = nullptr;
        // Only the page in view is read.
        auto* page = qobject_cast<TParamPage*>(PageControl1->currentWidget());
        if (next && page && page->Grid() == next) FillParamPage(next);
        return;
    }
    if (end.result != kFillCancelled && then) then();
}

void PagesController::ShowFillEnd(ParamGrid* grid, FillEnd end) {
    auto* page = grid ? qobject_cast<TParamPage*>(grid->parentWidget()) : nullptr;
    if (end.result == kFillOk || end.result == kFillEmpty) {
        if (page) page->MarkRead();
        return;
    }
    end.linkLost = !session_.Comm1->Active();
    end.line = session_.Line();
    if (page) page->MarkNotRead([end] { return FillNotReadMark(end); });
    const QString message = FillFailureMessage(end);
    if (!message.isEmpty()) services_.messages->Error(window_, message);
}

void PagesController::LayOutFillGrid(ParamGrid* grid, uint8_t rowCount) {
    tarvo::LayOutFillGrid(*grid, rowCount);
}

void PagesController::PlaceFillRows(ParamGrid* grid, const std::vector<ShownRow>& rows) {
    PlaceFillRegisters(*grid, rows);
    AttachGridHandlers(grid);
}

void PagesController::PlaceFillValue(ParamGrid* grid, int index, const ShownRow& row, float value) {
    session_.AddOperationControl(tarvo::PlaceFillValue(*grid, index, row, value));
}

void PagesController::AttachGridHandlers(ParamGrid* grid) {
    grid->SetEditorTypeHandler([this](ParamGrid& g, int col, int row, ParamGrid::EditorKind& kind) {
        ParamGridGetEditorType(&g, col, row, &kind);
    });
    grid->SetFloatFormatHandler(
        [this](ParamGrid& g, int col, int row, bool isNumber, QString& format) {
            ParamGridGetFloatFormat(&g, col, row, isNumber, &format);
        });
    grid->SetEditorPropHandler([this](ParamGrid& g, int col, int row, QStringList& list) {
        ParamGridGetEditorProp(&g, col, row, &list);
    });
    grid->SetButtonClickHandler(
        [this](ParamGrid& g, int col, int row) { ParamGridButtonClick(&g, col, row); });
}

void PagesController::ParamGridGetEditorType(ParamGrid* grid, int col, int row,
                                             ParamGrid::EditorKind* editor) {
    if (!IsPageGrid(grid) || row == 0) return;
    *editor = CellEditor(*grid, col, row, *editor);
}

void PagesController::ParamGridGetFloatFormat(ParamGrid* grid, int col, int row, bool isNumber,
                                              QString* format) {
    if (!grid || row == 0) return;
    *format = CellFormat(*grid, col, row, isNumber, *format);
}

void PagesController::ParamGridGetEditorProp(ParamGrid* grid, int col, int row, QStringList* list) {
    if (!IsPageGrid(grid) || row == 0) return;
    CellOptions(*grid, col, row, list);
}

void PagesController::ParamGridButtonClick(ParamGrid* grid, int col, int row) {
    if (!IsPageGrid(grid) || row == 0 || col != kButtonColumn) return;
    // Disabled while an operation runs (the row may be being read again:
    // what it shows is not yet what to write).
    if (session_.Busy()) return;
    const int32_t address = RowAddress(*grid, row);
    if (address < 0) return;

    uint8_t r = 0;
    const uint8_t g = ParamFindAddress(address, &r);
    if (ParamRowReadOnly(g, r)) {
        services_.messages->Warning(window_, tr("此参数当前未使能，不能设置！"));
        return;
    }
    if (RequestCalibration(grid, row, address)) return;
    WriteRow(grid, row, address);
}

bool PagesController::RequestCalibration(ParamGrid* grid, int row, int32_t address) {
    uint16_t adAddress = 0;
    char label[64] = {};
    uint8_t decimals = 0;
    if (tarvo::IsCaliParam(uint16_t(address), &adAddress, label, sizeof label, &decimals) != 1)
        return false;
    emit CalibrationRequested(uint16_t(address), adAddress, grid->CellText(kNameColumn, row),
                              QString::fromUtf8(label), decimals);
    return true;
}

void PagesController::WriteRow(ParamGrid* grid, int row, int32_t address) {
    // The user's own text is judged before anything goes on the line; the
    // module alone judges the range.
    float value = 0.0f;
    if (ParseCellValue(address, grid->CellText(kValueColumn, row).toStdString(), &value) !=
        kCellValueOk) {
        services_.messages->Error(window_, tr("输入的数值无效，未写入！"));
        return;
    }
    const QPointer<ParamGrid> guarded(grid);
    RunRowWrite(session_, address, value, [this, guarded](const WriteOutcome& outcome) {
        if (outcome.result == kWriteSentUnconfirmed) {
            // Cancelled after the value went out: nothing more goes on the
            // line, and the page still shows the text typed, not what the
            // module holds.
            services_.messages->Warning(
                window_, tr("已取消：参数已发送，未确认（仪表可能已采用新值），请重新读取本页。"));
            return;
        }
        if (session_.Cancelled() || outcome.result == kWriteCancelled) return;
        SayRowWrite(outcome);
        // The page shows what the module now holds, then the decimals of
        // the live values follow a changed setting.
        auto decimals = [this] { ReadChannelDecimals(); };
        if (guarded)
            FillParamPage(guarded, decimals);
        else
            decimals();
    });
}

void PagesController::SayRowWrite(const WriteOutcome& outcome) {
    if (outcome.result == kWriteKeyFailed || outcome.result == kWriteValueFailed) {
        services_.messages->Error(window_, tr("写入参数失败！"));
    } else if (outcome.result == kWriteMismatch || outcome.result == kWriteReadBackFailed) {
        // The module took the write; what it holds is not known to be the value.
        const std::string link = LinkName(session_.Line().value_or(BusLine{}));
        services_.messages->Warning(
            window_,
            tr("参数已写入，但%1").arg(QString::fromStdString(WriteFailureText(outcome, link))));
    }
}

int32_t PagesController::ReadChannelDecimals() {
    // An operation of its own; the result is shown by the live values.
    return RunDecimalsRead(session_) ? 1 : -1;
}

}  // namespace tarvo
