// The events of a parameter page's grid: which editor and number format a
// cell gets, the option list of an enumeration cell, and the row button that
// writes the value or hands a calibration point over, then reads the channels'
// decimals again. Every handler finds its parameter through column 1 only:
// the first register of the row's pair.
#include <QPointer>
#include <memory>

#include "MainForm.h"
#include "modbus/ModbusMaster.h"
#include "module/CaliParam.h"
#include "module/CellValue.h"
#include "module/ChannelDecimals.h"
#include "module/OperationAccess.h"
#include "module/ParamStatus.h"
#include "module/ParamTransfer.h"
#include "pages/ParamPage.h"
#include "paramdb/ParamDb.h"
#include "session/OperationRunner.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

constexpr int kValueColumn = 2;
constexpr int kButtonColumn = 3;
constexpr uint8_t kMaxFormatDecimals = 8;  // 8 and above: not in the catalogue

bool IsPageGrid(const ParamGrid* grid) {
    return grid && qobject_cast<const TParamPage*>(grid->parentWidget());
}

// The parameter address of a row; -1 when column 1 holds no register.
int32_t RowAddress(const ParamGrid& grid, int row) {
    long long reg = 0;
    if (!grid.CellInt(1, row, &reg) || reg < 0 || reg > 2LL * kMaxParamAddress + 1) return -1;
    return int32_t(reg / 2);
}

}  // namespace

void TMainForm::ParamGridGetEditorType(ParamGrid* grid, int col, int row,
                                       ParamGrid::EditorKind* editor) {
    if (!IsPageGrid(grid) || row == 0) return;
    switch (col) {
        case 0:
            *editor = ParamGrid::EditorKind::Text;
            break;
        case 1:
            *editor = ParamGrid::EditorKind::Integer;
            break;
        case kValueColumn:
            *editor = ParamAddressIsEnumeration(RowAddress(*grid, row))
                          ? ParamGrid::EditorKind::List
                          : ParamGrid::EditorKind::Real;
            break;
        case kButtonColumn:
            *editor = ParamGrid::EditorKind::Button;
            break;
        default:
            break;
    }
}

void TMainForm::ParamGridGetFloatFormat(ParamGrid* grid, int col, int row, bool isNumber,
                                        QString* format) {
    if (!grid || row == 0) return;
    if (!isNumber || col != kValueColumn) {
        *format = QStringLiteral("%d");
        return;
    }
    const uint8_t decimals = ParamAddressDecimals(RowAddress(*grid, row));
    if (decimals < kMaxFormatDecimals) *format = QString::asprintf("%%0.%df", decimals);
}

void TMainForm::ParamGridGetEditorProp(ParamGrid* grid, int col, int row, QStringList* list) {
    if (!IsPageGrid(grid) || row == 0 || col != kValueColumn) return;
    const int32_t address = RowAddress(*grid, row);
    if (!ParamAddressIsEnumeration(address)) return;
    list->clear();
    for (const std::string& text : ParamOptionTexts(address)) *list << QString::fromStdString(text);
}

void TMainForm::ParamGridButtonClick(ParamGrid* grid, int col, int row) {
    if (!IsPageGrid(grid) || row == 0 || col != kButtonColumn) return;
    // Disabled while an operation runs (the row may be being read again:
    // what it shows is not yet what to write).
    if (Busy()) return;
    const int32_t address = RowAddress(*grid, row);
    if (address < 0) return;

    uint8_t r = 0;
    const uint8_t g = ParamFindAddress(address, &r);
    if (ParamRowReadOnly(g, r)) {
        Messages().Warning(this, QStringLiteral("此参数当前未使能，不能设置！"));
        return;
    }

    uint16_t adAddress = 0;
    char label[64] = {};
    uint8_t decimals = 0;
    if (IsCaliParam(uint16_t(address), &adAddress, label, sizeof label, &decimals) == 1) {
        const QString pointName = grid->CellText(0, row);
        const QString caption = QString::fromUtf8(label);
        if (options_.calibrateParam)
            options_.calibrateParam(uint16_t(address), adAddress, pointName, caption, decimals);
        else
            CalibrateParam(uint16_t(address), adAddress, pointName, caption, decimals);
        return;
    }

    // The user's own text is judged before anything goes on the line; the
    // module alone judges the range.
    float value = 0.0f;
    if (ParseCellValue(address, grid->CellText(kValueColumn, row).toStdString(), &value) !=
        kCellValueOk) {
        Messages().Error(this, QStringLiteral("输入的数值无效，未写入！"));
        return;
    }
    const QPointer<ParamGrid> guarded(grid);
    TModbusMaster* master = Master.get();
    ICaller* caller = this;
    const uint8_t slave = session_->Module.slave;
    const int32_t code = ParamAccessCode();
    auto written = std::make_shared<bool>(false);
    RunOperation(
        QStringLiteral("正在写入参数..."),
        [=](IOperationContext& context) {
            OperationAccess access(*master, context);
            *written = WriteKey(access, caller, slave, code) >= 0 &&
                       WriteParam(access, caller, slave, address, value) >= 0;
        },
        [this, guarded, written] {
            if (Runner()->Cancelled()) return;
            if (!*written) Messages().Error(this, QStringLiteral("写入参数失败！"));
            // The page shows what the module now holds, then the decimals of
            // the live values follow a changed setting.
            auto decimals = [this] { ReadChannelDecimals(); };
            if (guarded)
                FillParamPage(guarded, decimals);
            else
                decimals();
        });
}

int32_t TMainForm::IsCaliParam(uint16_t address, uint16_t* adAddress, char* label, uint8_t capacity,
                               uint8_t* decimals) {
    return tarvo::IsCaliParam(address, adAddress, label, capacity, decimals);
}

int32_t TMainForm::ReadChannelDecimals() {
    // An operation of its own; the result is shown by the live values.
    TModbusMaster* master = Master.get();
    ICaller* caller = this;
    const uint8_t slave = session_->Module.slave;
    const uint8_t channels = session_->Module.channelCount;
    auto decimals =
        std::make_shared<std::array<uint8_t, kMeasurementRowCapacity>>(session_->Module.decimals);
    auto result = std::make_shared<int32_t>(-1);
    const bool started = RunOperation(
        QStringLiteral("正在读取小数点位数..."),
        [=](IOperationContext& context) {
            OperationAccess access(*master, context);
            *result = tarvo::ReadChannelDecimals(access, caller, slave, channels, decimals->data());
        },
        [this, decimals, result] {
            if (*result >= 0) session_->Module.decimals = *decimals;
        });
    return started ? 1 : -1;
}

}  // namespace tarvo
