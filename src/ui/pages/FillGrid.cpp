#include "FillGrid.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QString>

#include "ParamCells.h"
#include "module/CellValue.h"
#include "module/ParamStatus.h"
#include "module/ValueConversion.h"
#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"
#include "toolkit/ParamGrid.h"

namespace tarvo {
namespace {

QString RowName(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = ParamRowDescriptor(group, row);
    if (!descriptor) return {};
    const char* name = CatalogueText(descriptor->name);
    return QString::fromUtf8(name, int(qstrnlen(name, kTextSize)));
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

// A row button's caption, kept as its source text so that it can be
// translated again.
const char kCaptionProperty[] = "tarvoCaption";

void SetButtonCaption(QPushButton* button, const char* source) {
    button->setProperty(kCaptionProperty, QByteArray(source));
    button->setText(QCoreApplication::translate("FillGrid", source));
}

void SetHeaders(ParamGrid& grid) {
    grid.SetHeaders({QCoreApplication::translate("FillGrid", "参数名称"),
                     QCoreApplication::translate("FillGrid", "参数地址"),
                     QCoreApplication::translate("FillGrid", "参数值"),
                     QCoreApplication::translate("FillGrid", "写入参数")});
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
    SetHeaders(grid);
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
    grid.AddCellButton(kButtonColumn, r, QString());
    QPushButton* button = grid.CellButton(kButtonColumn, r);
    SetButtonCaption(button, row.calibration && !row.readOnly
                                 ? QT_TRANSLATE_NOOP("FillGrid", "开始标定")
                                 : QT_TRANSLATE_NOOP("FillGrid", "写入参数"));
    return button;
}

void RetranslateFillGrid(ParamGrid& grid) {
    if (grid.columnCount() < 4) return;
    SetHeaders(grid);
    for (int r = 1; r < grid.rowCount(); ++r) {
        long long registerNumber = 0;
        if (!grid.CellInt(kRegisterColumn, r, &registerNumber)) continue;
        const auto address = int32_t(registerNumber / 2);
        uint8_t row = 0;
        const uint8_t group = ParamFindAddress(address, &row);
        if (group != 0 && !grid.CellText(kNameColumn, r).isEmpty())
            grid.SetCellText(kNameColumn, r, RowName(group, row));
        // An option's text, read in either language, is shown in the new one.
        float value = 0.0f;
        if (ParamAddressIsEnumeration(address) &&
            ParseCellValue(address, grid.CellText(kValueColumn, r).toStdString(), &value) ==
                kCellValueOk)
            grid.SetCellText(kValueColumn, r,
                             QString::fromStdString(ParamCellText(address, value)));
        if (QPushButton* button = grid.CellButton(kButtonColumn, r)) {
            const QByteArray source = button->property(kCaptionProperty).toByteArray();
            if (!source.isEmpty())
                button->setText(QCoreApplication::translate("FillGrid", source.constData()));
        }
    }
}

}  // namespace tarvo
