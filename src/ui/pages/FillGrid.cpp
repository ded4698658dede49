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

// Room a cell gives its text besides the text: margins and the grid line.
constexpr int kCellPadding = 12;
const int kDefaultWidths[] = {200, 60, 120, 80};  // name, register, value, button

// Widens `col` so that `text` shows whole: names and option texts are longer
// in some languages than the widths laid out for them. Never narrows, so a
// width the user dragged stays.
void WidenToFit(ParamGrid& grid, int col, const QString& text) {
    const int need = grid.fontMetrics().horizontalAdvance(text) + kCellPadding;
    if (grid.columnWidth(col) < need) grid.setColumnWidth(col, need);
}

void SetNameText(ParamGrid& grid, int r, const QString& name) {
    grid.SetCellText(kNameColumn, r, name);
    WidenToFit(grid, kNameColumn, name);
}

void PlaceValue(ParamGrid& grid, int r, int32_t address, float value) {
    if (ParamAddressIsEnumeration(address)) {
        const QString text = QString::fromStdString(ParamCellText(address, value));
        grid.SetCellText(kValueColumn, r, text);
        WidenToFit(grid, kValueColumn, text);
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
    for (int col = 0; col < 4; ++col) grid.setColumnWidth(col, kDefaultWidths[col]);
    SetHeaders(grid);
}

void PlaceFillRegisters(ParamGrid& grid, const std::vector<ShownRow>& rows) {
    int r = 1;
    for (const ShownRow& row : rows) grid.SetCellInt(kRegisterColumn, r++, 2LL * row.address);
}

QPushButton* PlaceFillValue(ParamGrid& grid, int index, const ShownRow& row, float value) {
    const int r = index + 1;
    SetNameText(grid, r, RowName(uint8_t(grid.Tag()), row.row));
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
            SetNameText(grid, r, RowName(group, row));
        // An option's text, read in either language, is shown in the new one.
        float value = 0.0f;
        if (ParamAddressIsEnumeration(address) &&
            ParseCellValue(address, grid.CellText(kValueColumn, r).toStdString(), &value) ==
                kCellValueOk)
            PlaceValue(grid, r, address, value);
        if (QPushButton* button = grid.CellButton(kButtonColumn, r)) {
            const QByteArray source = button->property(kCaptionProperty).toByteArray();
            if (!source.isEmpty())
                button->setText(QCoreApplication::translate("FillGrid", source.constData()));
        }
    }
}

}  // namespace tarvo
