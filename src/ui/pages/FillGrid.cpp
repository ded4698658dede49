#include "FillGrid.h"

#include <QString>

#include "ParamCells.h"
#include "module/CellValue.h"
#include "module/ParamStatus.h"
#include "module/ValueConversion.h"
#include "paramdb/ParamDb.h"
#include "toolkit/ParamGrid.h"

namespace tarvo {
namespace {

QString RowName(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(group, row);
    if (!descriptor) return {};
    return QString::fromUtf8(descriptor->name, int(qstrnlen(descriptor->name, kTextSize)));
}

void PlaceValue(ParamGrid& grid, int r, int32_t address, float value) {
    if (ParamAddressIsEnumeration(address)) {
        grid.SetCellText(kValueColumn, r, QString::fromStdString(ParamCellText(address, value)));
    } else if (ParamAddressKind(address) == kKindReal) {
        grid.SetCellFloat(kValueColumn, r, value);
    } else {
        grid.SetCellInt(kValueColumn, r, TruncateToInt32(value));
    }
}

}  // namespace

void LayOutFillGrid(ParamGrid& grid, uint8_t rowCount) {
    grid.SetBanding(true);
    grid.setRowCount(rowCount + 1);
    grid.setColumnCount(4);
    grid.SetFixedColumns(2);
    grid.SetEditing(true);
    grid.SetSizing(true);
    grid.SetDefaultFloatFormat(QStringLiteral("%0.6f"));
    grid.setColumnWidth(kNameColumn, 200);
    grid.setColumnWidth(kRegisterColumn, 60);
    grid.setColumnWidth(kButtonColumn, 80);
    grid.setColumnWidth(kValueColumn, 120);
    grid.SetHeaders({QStringLiteral("参数名称"), QStringLiteral("参数地址"),
                     QStringLiteral("参数值"), QStringLiteral("写入参数")});
}

void PlaceFillRegisters(ParamGrid& grid, const std::vector<ShownRow>& rows) {
    int r = 1;
    for (const ShownRow& row : rows) grid.SetCellInt(kRegisterColumn, r++, 2LL * row.address);
}

QPushButton* PlaceFillValue(ParamGrid& grid, int index, const ShownRow& row, float value) {
    const int r = index + 1;
    grid.SetCellText(kNameColumn, r, RowName(uint8_t(grid.Tag()), row.row));
    PlaceValue(grid, r, row.address, value);
    // A read-only row keeps its button, so that pressing it says why nothing
    // is written.
    grid.SetCellReadOnly(kValueColumn, r, row.readOnly || row.calibration);
    grid.AddCellButton(
        kButtonColumn, r,
        row.calibration && !row.readOnly ? QStringLiteral("开始标定") : QStringLiteral("写入参数"));
    return grid.CellButton(kButtonColumn, r);
}

}  // namespace tarvo
