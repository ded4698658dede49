#pragma once
// Looking a parameter up in the catalogue a firmware version selects, without
// the parameter index: a file is checked against its own catalogue whatever
// module (if any) is connected, and the index with its status bytes stays the
// connected module's.

#include <cstdint>
#include <string>

#include "paramdb/ParamTypes.h"

namespace tarvo {

struct CatalogueRow {
    const ParamGroup* group = nullptr;
    const ParamDescriptor* row = nullptr;
};

// The row holding `address` in the catalogue of `firmware`; both null when none.
CatalogueRow FindCatalogueRow(int32_t firmware, int32_t address);

// The page and row names of `address` in the catalogue of `firmware`, in the
// language in force, as the pages show them: what a front names a file's
// parameter by, whatever language the file was saved in. False (names
// untouched) when that catalogue has no such address.
bool CatalogueNames(int32_t firmware, int32_t address, std::string* page, std::string* name);

// The row's lowest and highest value as the module holds it (the catalogue
// writes real limits in units of the row's decimals).
double CatalogueRowMinimum(const ParamDescriptor& row);
double CatalogueRowMaximum(const ParamDescriptor& row);
// How many options an enumeration row has (maximum + 1, within the table).
int CatalogueOptionCount(const ParamDescriptor& row);
std::string CatalogueOptionText(const ParamDescriptor& row, int option);

}  // namespace tarvo
