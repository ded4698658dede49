#pragma once
// The text a parameter's value cell shows, the option list of an enumeration
// cell, and the value a typed or chosen text stands for.

#include <cstdint>
#include <string>
#include <vector>

#include "paramdb/ParamTypes.h"

namespace tarvo {

// Whether the parameter at `address` takes one of a list of options.
bool ParamAddressIsEnumeration(int32_t address);

// Follows the number of an enumeration value that has no option text, in
// the language in force (" (无此选项)").
std::string NoOptionSuffix();

// Enumeration rows show their option text (a number without one shows as
// "7 (无此选项)"); real rows show the row's decimals (six when unknown); other
// rows the whole number truncated toward zero.
std::string ParamCellText(int32_t address, float value);
// The same for a catalogue row whose module reports `decimals` places,
// without the parameter index (the transaction record's decoding).
std::string RowCellText(const ParamDescriptor& row, uint8_t decimals, float value);

// The option texts of an enumeration row in option order (position = option
// number); empty for other rows.
std::vector<std::string> ParamOptionTexts(int32_t address);

constexpr int32_t kCellValueOk = 1;
constexpr int32_t kCellValueInvalid = -1;

// The value to write for the cell text of parameter `address`: a whole number
// for integer rows, a finite number for real rows, the position of one of the
// options for enumeration rows (its text in either language, or that text
// without the leading dashes that pad it to the display: "K" for "---K").
// The row's minimum and maximum are not checked here (ParamValueOutsideRange
// does). kCellValueInvalid (and `value` untouched) otherwise.
int32_t ParseCellValue(int32_t address, const std::string& text, float* value);

}  // namespace tarvo
