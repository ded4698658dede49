#pragma once
// Drawing what a page fill read into the page's grid: the grid's columns,
// the register of each row, and a row's name, value and button.
#include <cstdint>
#include <vector>

class QPushButton;

namespace tarvo {

class ParamGrid;
struct ShownRow;

// Columns, widths and headers for `rowCount` rows under the header row.
void LayOutFillGrid(ParamGrid& grid, uint8_t rowCount);
// Column 1 of each row: the first register of its parameter's pair.
void PlaceFillRegisters(ParamGrid& grid, const std::vector<ShownRow>& rows);
// Row `index` of the rows placed: its name, its value as the catalogue
// shows it, and its button; gives the button.
QPushButton* PlaceFillValue(ParamGrid& grid, int index, const ShownRow& row, float value);
// Headers, names, option texts and buttons in the language in force; the
// values stay.
void RetranslateFillGrid(ParamGrid& grid);

}  // namespace tarvo
