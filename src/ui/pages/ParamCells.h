#pragma once
// What the cells of a parameter page's grid offer: the editor of a cell,
// the number format of a value, the option list of an enumeration. Every
// answer finds the row's parameter through column 1 only: the first
// register of the row's pair.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "toolkit/ParamGrid.h"

namespace tarvo {

// The columns of a page's grid.
constexpr int kNameColumn = 0;
constexpr int kRegisterColumn = 1;
constexpr int kValueColumn = 2;
constexpr int kButtonColumn = 3;

// Whether `grid` is the grid of a parameter page.
bool IsPageGrid(const ParamGrid* grid);
// The parameter address of a row; -1 when column 1 holds no register.
int32_t RowAddress(const ParamGrid& grid, int row);
// The editor of a cell below the header row.
ParamGrid::EditorKind CellEditor(const ParamGrid& grid, int col, int row,
                                 ParamGrid::EditorKind current);
// The format of a cell below the header row; `current` when the
// catalogue gives the value no usable number of decimals.
QString CellFormat(const ParamGrid& grid, int col, int row, bool isNumber, const QString& current);
// The texts an enumeration's value cell offers; any other cell's list is
// left as it is.
void CellOptions(const ParamGrid& grid, int col, int row, QStringList* list);

}  // namespace tarvo
