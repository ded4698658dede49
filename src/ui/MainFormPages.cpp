// Unlocking and the parameter pages: the access code, one page per admitted
// group, and reading a page from the module when it comes into view.
//
// A fill lets the GUI handle events between rows so the window stays alive
// while a slow module answers. Whatever arrives then must not pull the grid
// from under the fill: the grid is held by a guarded pointer checked after
// every event processing, and the handlers that would rebuild the pages or
// reconnect wait until the last fill has finished.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "MainForm.h"
#include "ParamPage.h"
#include "PasswordForm.h"
#include "modbus/ModbusMaster.h"
#include "module/CellValue.h"
#include "module/ParamStatus.h"
#include "module/ParamTransfer.h"
#include "module/ValueConversion.h"
#include "paramdb/ParamDb.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

// The calibration groups of channels 7 and 8, which a six-channel module lacks.
constexpr int32_t kCaliBase = 4096;
constexpr uint8_t kSeventhChannel = 6;
constexpr uint8_t kEighthChannel = 7;

QString GroupName(uint8_t group) {
    char name[kTextSize + 1] = {};
    ParamGroupName(group, name, kTextSize);
    return QString::fromUtf8(name);
}

uint8_t GroupOfAddress(int32_t address) {
    uint8_t row = 0;
    return ParamFindAddress(address, &row);
}

QString RowName(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(group, row);
    if (!descriptor) return {};
    return QString::fromUtf8(descriptor->name, int(qstrnlen(descriptor->name, kTextSize)));
}

}  // namespace

int TMainForm::RunDialog(QDialog* dialog) {
    return options_.runDialog ? options_.runDialog(dialog) : dialog->exec();
}

bool TMainForm::DeferWhileFilling(void (TMainForm::*handler)()) {
    if (fillDepth_ == 0) return false;
    if (std::find(deferred_.begin(), deferred_.end(), handler) == deferred_.end())
        deferred_.push_back(handler);
    return true;
}

void TMainForm::RunDeferredHandlers() {
    auto handlers = std::move(deferred_);
    deferred_.clear();
    for (auto handler : handlers) QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection);
}

void TMainForm::SetPasswordBtnClick() {
    if (DeferWhileFilling(&TMainForm::SetPasswordBtnClick)) return;
    PagesReady = false;
    SetPolling(false);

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

    const uint8_t seventh =
        ChannelCount == 6 ? GroupOfAddress(CaliChannelAddress(kCaliBase, kSeventhChannel)) : 0;
    const uint8_t eighth =
        ChannelCount == 6 ? GroupOfAddress(CaliChannelAddress(kCaliBase, kEighthChannel)) : 0;
    std::vector<uint8_t> groups;
    for (int g = 1; g < ParamGroupCount(); ++g) {
        const uint8_t group = uint8_t(g);
        if (ParamGroupKind(group) == kGroupParent) continue;
        if (!ParamGroupAccessible(group) || !ParamGroupHasRowsAtLevel(group)) continue;
        if (group == seventh || group == eighth) continue;
        groups.push_back(group);
    }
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

void TMainForm::ForgetModule() {
    // Pages, copy and unlock belong to the module that was identified; after
    // a failed attempt no operation may reach whatever answers now.
    RemovePages();
    ChannelCount = 0;
    for (int r = 1; r < MeasurementGrid->rowCount(); ++r)
        if (auto* item = MeasurementGrid->item(r, 1)) item->setText(QString());
    SetPasswordBtn->setEnabled(false);
    DuplicateBtn->setEnabled(false);
}

void TMainForm::PageControl1Change() {
    if (!PagesReady) return;
    auto* page = qobject_cast<TParamPage*>(PageControl1->currentWidget());
    if (page && page->Grid()) FillParamPage(page->Grid());
}

void TMainForm::FillParamPage(QWidget* widget) {
    auto* grid = qobject_cast<ParamGrid*>(widget);
    if (!grid || !qobject_cast<TParamPage*>(grid->parentWidget())) return;
    QPointer<ParamGrid> guarded(grid);

    ++fillDepth_;
    SetPolling(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StateLabel->setText(QStringLiteral("正在读取参数..."));
    StateLabel->show();
    QCoreApplication::processEvents();
    if (guarded) FillRows(guarded, uint8_t(guarded->Tag()));

    QApplication::restoreOverrideCursor();
    --fillDepth_;
    // A fill that interrupted another returns to it; only the last one ends
    // the reading state and gives the line back to polling.
    if (fillDepth_ == 0) {
        StateLabel->hide();
        SetPolling(true);
        RunDeferredHandlers();
    }
    QCoreApplication::processEvents();
}

void TMainForm::FillRows(ParamGrid* target, uint8_t group) {
    QPointer<ParamGrid> grid(target);
    grid->ClearCells();
    const uint8_t counted = CountParamRows(group);
    if (counted == 0) return;

    grid->SetBanding(true);
    grid->setRowCount(counted + 1);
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

    if (WriteKey(*Master, this, SlaveAddress, ParamAccessCode()) < 0) return;

    // Judged once, so both passes place the same rows even when a fill of
    // another page runs in between.
    const std::vector<ShownRow> rows = ShownRows(group);
    int r = 1;
    for (const ShownRow& row : rows) {
        QCoreApplication::processEvents();
        if (!grid) return;
        grid->SetCellInt(1, r++, 2LL * row.address);
    }

    AttachGridHandlers(grid);

    r = 1;
    for (const ShownRow& row : rows) {
        QCoreApplication::processEvents();
        if (!grid) return;
        grid->SetCellText(0, r, RowName(group, row.row));
        float value = 0.0f;
        if (ReadParam(*Master, this, SlaveAddress, row.address, &value) < 0) return;
        if (!grid) return;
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
        ++r;
    }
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
    return tarvo::CountParamRows(*Master, this, SlaveAddress, group);
}

int32_t TMainForm::QueryParamStatus(uint16_t address, int32_t* status) {
    return tarvo::QueryParamStatus(*Master, this, SlaveAddress, address, status);
}

}  // namespace tarvo
