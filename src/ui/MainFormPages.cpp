// Unlocking and the parameter pages: the access code, one page per admitted
// group, and reading a page from the module when it comes into view.
//
// A fill runs as an operation off the window's thread; each row it reads is
// handed to the window's thread and drawn into the grid if that grid still
// exists (its page may have been rebuilt meanwhile). Bringing another page
// into view cancels the fill under way and reads that page after it ended.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <memory>
#include <utility>

#include "MainForm.h"
#include "modbus/ModbusMaster.h"
#include "module/CellValue.h"
#include "module/PageFill.h"
#include "module/PageGroups.h"
#include "module/ParamStatus.h"
#include "module/ParamTransfer.h"
#include "module/ValueConversion.h"
#include "pages/ParamPage.h"
#include "pages/PasswordForm.h"
#include "paramdb/ParamDb.h"
#include "session/OperationControls.h"
#include "session/OperationRunner.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

QString GroupName(uint8_t group) {
    char name[kTextSize + 1] = {};
    ParamGroupName(group, name, kTextSize);
    return QString::fromUtf8(name);
}

QString RowName(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(group, row);
    if (!descriptor) return {};
    return QString::fromUtf8(descriptor->name, int(qstrnlen(descriptor->name, kTextSize)));
}

const char kReadError[] = "读取仪表参数时发生错误\n请检查仪表工作状态或通讯参数是否正确";

}  // namespace

// Hands what the worker read to the window's thread, in order; a grid gone
// meanwhile (its page was rebuilt) takes nothing.
class TMainForm::GridFillSink final : public IPageFillSink {
  public:
    GridFillSink(TMainForm* form, ParamGrid* grid) : form_(form), grid_(grid) {}

    void LayOut(uint8_t rowCount) override {
        Post(
            [rowCount](TMainForm* form, ParamGrid* grid) { form->LayOutFillGrid(grid, rowCount); });
    }
    void Rows(const std::vector<ShownRow>& rows) override {
        Post([rows](TMainForm* form, ParamGrid* grid) { form->PlaceFillRows(grid, rows); });
    }
    void Value(int index, const ShownRow& row, float value) override {
        Post([=](TMainForm* form, ParamGrid* grid) {
            form->PlaceFillValue(grid, index, row, value);
        });
    }

  private:
    template <typename F>
    void Post(F draw) {
        TMainForm* form = form_;
        QPointer<ParamGrid> grid = grid_;
        QMetaObject::invokeMethod(
            form,
            [form, grid, draw] {
                if (grid) draw(form, grid.data());
            },
            Qt::QueuedConnection);
    }

    TMainForm* form_;
    QPointer<ParamGrid> grid_;
};

int TMainForm::RunDialog(QDialog* dialog) {
    return services_.RunDialog(dialog);
}

void TMainForm::SetPasswordBtnClick() {
    if (Busy()) return;
    PagesReady = false;
    // Polling rests while the code is asked for; the cycle under way ends
    // by itself, nothing here needs the line.
    if (ReadMeasurementThread) ReadMeasurementThread->SetPollingEnabled(false);

    if (!windows_.PasswordForm) windows_.PasswordForm = new TPasswordForm(this, &Messages());
    TPasswordForm* dialog = windows_.PasswordForm;
    if (RunDialog(dialog) != QDialog::Accepted) {
        SetPolling(true);
        return;
    }
    // Refused codes change nothing: the pages already built stay usable.
    auto refuse = [this](const char* text) {
        Messages().Error(this, QString::fromUtf8(text));
        PagesReady = PageControl1->count() > 0;
        SetPolling(true);
    };
    int code = 0;
    if (!dialog->CrossEdit1->WholeNumberIn(0, dialog->CrossEdit1->Maximum(), &code))
        return refuse("输入错误！");
    const int32_t previousCode = ParamAccessCode();
    ParamSetAccessCode(code);

    const std::vector<uint8_t> groups = PageGroups(session_->Module.channelCount);
    if (groups.empty()) {
        ParamSetAccessCode(previousCode);
        return refuse("访问码错误，未能打开任何参数页！");
    }

    RemovePages();
    for (const uint8_t group : groups)
        PageControl1->addTab(new TParamPage(group), GroupName(group));

    if (PageControl1->count() > 0) {
        PagesReady = true;
        // Adding the first page already made it current, without a read.
        PageControl1->setCurrentIndex(0);
        PageControl1Change();
        DuplicateBtn->setEnabled(true);
        config_->EnableConfigButtons(true);
    }
    SetPolling(true);
}

void TMainForm::RemovePages() {
    PagesReady = false;
    while (PageControl1->count() > 0) {
        QWidget* page = PageControl1->currentWidget();
        PageControl1->removeTab(PageControl1->currentIndex());
        delete page;
    }
}

void TMainForm::RememberUnlocked() {
    unlocked_.reset();
    if (session_->Line() && PagesReady)
        unlocked_ = UnlockedModule{session_->Module, ParamAccessCode()};
}

void TMainForm::KeepOrDropPages() {
    // Connecting resets the access code. The same module at the same
    // address (connected again, say after its rate was changed) keeps its
    // pages with the code that opened them; pages of any other module are
    // not this one's and go, with what needs them, until it is unlocked.
    const ModuleInfo& info = session_->Module;
    const std::optional<UnlockedModule> unlocked = std::exchange(unlocked_, std::nullopt);
    const bool same = unlocked && unlocked->module.slave == info.slave &&
                      unlocked->module.identity == info.identity &&
                      unlocked->module.firmware == info.firmware &&
                      unlocked->module.channelCount == info.channelCount;
    if (same && PageControl1->count() > 0) {
        ParamSetAccessCode(unlocked->code);
        PagesReady = true;
        return;
    }
    RemovePages();
    DuplicateBtn->setEnabled(false);
    config_->EnableConfigButtons(false);
}

void TMainForm::ForgetModule() {
    // Pages, copy and unlock belong to the module that was identified; after
    // a failed attempt no operation may reach whatever answers now.
    RemovePages();
    session_->Module.channelCount = 0;
    SetPasswordBtn->setEnabled(false);
    DuplicateBtn->setEnabled(false);
    config_->EnableConfigButtons(false);
}

void TMainForm::PageControl1Change() {
    if (!PagesReady) return;
    auto* page = qobject_cast<TParamPage*>(PageControl1->currentWidget());
    if (page && page->Grid()) FillParamPage(page->Grid());
}

void TMainForm::FillParamPage(QWidget* widget, std::function<void()> then) {
    auto* grid = qobject_cast<ParamGrid*>(widget);
    if (!grid || !qobject_cast<TParamPage*>(grid->parentWidget())) return;
    if (Busy()) {
        // Another page came into view while one is read: that fill ends at
        // once and this page's begins when it has.
        if (Filling()) {
            pendingFill_ = grid;
            Runner()->Cancel();
        }
        return;
    }
    pendingFill_ = nullptr;
    fillRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    measurement_->ShowProgress(QStringLiteral("正在读取参数..."));
    grid->ClearCells();

    auto result = std::make_shared<int32_t>(kFillCancelled);
    auto sink = std::make_shared<GridFillSink>(this, grid);
    const uint8_t group = uint8_t(grid->Tag());
    const int32_t code = ParamAccessCode();
    TModbusMaster* master = Master.get();
    ICaller* caller = this;
    const uint8_t slave = session_->Module.slave;
    // The page tabs stay usable: choosing another page cancels this fill.
    session_->KeepUsableNext(PageControl1);
    RunOperation(
        QStringLiteral("正在读取参数..."),
        [=](IOperationContext& context) {
            *result = FillPage(*master, caller, slave, group, code, context, *sink);
        },
        [this, result, then = std::move(then)] {
            QApplication::restoreOverrideCursor();
            measurement_->HideProgress();
            fillRunning_ = false;
            if (*result == kFillTimedOut && !Master->Aborted())
                Messages().Error(this, QString::fromUtf8(kReadError));
            if (pendingFill_) {
                QPointer<ParamGrid> next = pendingFill_;
                pendingFill_ = nullptr;
                // Only the page in view is read.
                auto* page = qobject_cast<TParamPage*>(PageControl1->currentWidget());
                if (next && page && page->Grid() == next) FillParamPage(next);
                return;
            }
            if (*result != kFillCancelled && then) then();
        });
}

void TMainForm::LayOutFillGrid(ParamGrid* grid, uint8_t rowCount) {
    grid->SetBanding(true);
    grid->setRowCount(rowCount + 1);
    grid->setColumnCount(4);
    grid->SetFixedColumns(2);
    grid->SetEditing(true);
    grid->SetSizing(true);
    grid->SetDefaultFloatFormat(QStringLiteral("%0.6f"));
    grid->setColumnWidth(0, 200);
    grid->setColumnWidth(1, 60);
    grid->setColumnWidth(3, 80);
    grid->setColumnWidth(2, 120);
    grid->SetHeaders({QStringLiteral("参数名称"), QStringLiteral("参数地址"),
                      QStringLiteral("参数值"), QStringLiteral("写入参数")});
}

void TMainForm::PlaceFillRows(ParamGrid* grid, const std::vector<ShownRow>& rows) {
    int r = 1;
    for (const ShownRow& row : rows) grid->SetCellInt(1, r++, 2LL * row.address);
    AttachGridHandlers(grid);
}

void TMainForm::PlaceFillValue(ParamGrid* grid, int index, const ShownRow& row, float value) {
    const int r = index + 1;
    grid->SetCellText(0, r, RowName(uint8_t(grid->Tag()), row.row));
    const uint32_t kind = ParamAddressKind(row.address);
    if (ParamAddressIsEnumeration(row.address)) {
        grid->SetCellText(2, r, QString::fromStdString(ParamCellText(row.address, value)));
    } else if (kind == kKindReal) {
        grid->SetCellFloat(2, r, value);
    } else {
        grid->SetCellInt(2, r, TruncateToInt32(value));
    }
    if (row.readOnly) {
        // The button stays, so that pressing it says why nothing is written.
        grid->SetCellReadOnly(2, r, true);
        grid->AddCellButton(3, r, QStringLiteral("写入参数"));
    } else if (row.calibration) {
        grid->SetCellReadOnly(2, r, true);
        grid->AddCellButton(3, r, QStringLiteral("开始标定"));
    } else {
        grid->SetCellReadOnly(2, r, false);
        grid->AddCellButton(3, r, QStringLiteral("写入参数"));
    }
    session_->AddOperationControl(grid->CellButton(3, r));
}

void TMainForm::AttachGridHandlers(ParamGrid* grid) {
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

uint8_t TMainForm::CountParamRows(uint8_t group) {
    return tarvo::CountParamRows(*Master, this, session_->Module.slave, group);
}

int32_t TMainForm::QueryParamStatus(uint16_t address, int32_t* status) {
    return tarvo::QueryParamStatus(*Master, this, session_->Module.slave, address, status);
}

}  // namespace tarvo
