/*
 * Answers a parameter page's grid about its cells: which editor a cell gets, how its value is
 * formatted and which texts an enumeration offers. Each answer finds the row's parameter through
 * RowAddress, which reads the register in column 1 and halves it, and then asks the parameter
 * catalogue about that address.
 */
#include "ParamCells.h"

#include <string>

#include "ParamPage.h"
#include "module/CellValue.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

constexpr uint8_t kMaxFormatDecimals = 8;  // 8 and above: not in the catalogue

}  // namespace

bool IsPageGrid(const ParamGrid* grid) {
    return grid && qobject_cast<const TParamPage*>(grid->parentWidget());
}

int32_t RowAddress(const ParamGrid& grid, int row) {
    long long reg = 0;
    // Both registers of a pair name one parameter: register 6 or 7 gives address 3. A cell that
    // holds no integer, or a negative one, or one above 2*kMaxParamAddress+1, gives -1.
    if (!grid.CellInt(kRegisterColumn, row, &reg) || reg < 0 || reg > 2LL * kMaxParamAddress + 1)
        return -1;
    return int32_t(reg / 2);
}

ParamGrid::EditorKind CellEditor(const ParamGrid& grid, int col, int row,
                                 ParamGrid::EditorKind current) {
    switch (col) {
        case kNameColumn:
            return ParamGrid::EditorKind::Text;
        case kRegisterColumn:
            return ParamGrid::EditorKind::Integer;
        case kValueColumn:
            // Enumerations are picked from a list and every other parameter is typed as a real
            // number; any column not named here keeps the editor the grid already chose.
            return ParamAddressIsEnumeration(RowAddress(grid, row)) ? ParamGrid::EditorKind::List
                                                                    : ParamGrid::EditorKind::Real;
        case kButtonColumn:
            return ParamGrid::EditorKind::Button;
        default:
            return current;
    }
}

QString CellFormat(const ParamGrid& grid, int col, int row, bool isNumber, const QString& current) {
    // Names, registers and any cell the grid doesn't treat as a number always get "%d".
    if (!isNumber || col != kValueColumn) return QStringLiteral("%d");
    const uint8_t decimals = ParamAddressDecimals(RowAddress(grid, row));
    // A catalogue count of 2 gives "%0.2f".
    if (decimals < kMaxFormatDecimals) return QString::asprintf("%%0.%df", decimals);
    return current;
}

void CellOptions(const ParamGrid& grid, int col, int row, QStringList* list) {
    if (col != kValueColumn) return;
    const int32_t address = RowAddress(grid, row);
    if (!ParamAddressIsEnumeration(address)) return;
    // The list is emptied only for an enumeration, so any other cell keeps what the grid put
    // there.
    list->clear();
    for (const std::string& text : ParamOptionTexts(address)) *list << QString::fromStdString(text);
}

}  // namespace tarvo
