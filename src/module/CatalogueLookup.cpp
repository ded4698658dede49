/*
 * Looks parameters up in the catalogue a firmware version selects, walking its groups directly. It
 * scales a row's stored limits by the row's decimals and bounds option reads against kOptionTable.
 */
#include "CatalogueLookup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

int ScaleDecimals(const ParamDescriptor& row) {
    // Only real rows have decimals, taken from the high byte of decimalWord: 0x0200 gives 2.
    if ((row.attributes & 0xF00) != kKindReal) return 0;
    return static_cast<int>((row.decimalWord >> 8) & 0xFF);
}

double Scaled(const ParamDescriptor& row, int32_t stored) {
    // A stored 1234 with 2 decimals gives 12.34.
    return stored / std::pow(10.0, ScaleDecimals(row));
}

std::string InForce(const char* text) {
    // The text is given in the language in force and cut at kTextSize if it has no NUL before
    // that.
    const char* shown = CatalogueText(text);
    return std::string(shown, strnlen(shown, kTextSize));
}

}  // namespace

CatalogueRow FindCatalogueRow(int32_t firmware, int32_t address) {
    uint8_t count = 0;
    const ParamGroup* groups = CatalogueForVersion(firmware, &count);
    // Group 0 is the placeholder; a parent group has no rows of its own.
    for (uint8_t g = 1; groups && g < count; ++g) {
        if ((groups[g].flags & 0x0F) == kGroupParent) continue;
        for (uint8_t r = 0; r < groups[g].rowCount; ++r) {
            if (groups[g].firstRow[r].address == address)
                return {&groups[g], &groups[g].firstRow[r]};
        }
    }
    return {};
}

bool CatalogueNames(int32_t firmware, int32_t address, std::string* page, std::string* name) {
    const CatalogueRow found = FindCatalogueRow(firmware, address);
    if (found.row == nullptr) return false;
    *page = InForce(found.group->name);
    *name = InForce(found.row->name);
    return true;
}

double CatalogueRowMinimum(const ParamDescriptor& row) {
    return Scaled(row, row.minimum);
}

double CatalogueRowMaximum(const ParamDescriptor& row) {
    return Scaled(row, row.maximum);
}

int CatalogueOptionCount(const ParamDescriptor& row) {
    if (row.options == nullptr || row.maximum < 0) return 0;
    // Options that do not point into kOptionTable count as none.
    const std::ptrdiff_t first = row.options - &kOptionTable[0];
    if (first < 0 || first >= kOptionCount) return 0;
    // A maximum of 3 whose options start two entries before the table's end gives min(4, 2) = 2.
    return static_cast<int>(std::min<int64_t>(int64_t{row.maximum} + 1, kOptionCount - first));
}

std::string CatalogueOptionText(const ParamDescriptor& row, int option) {
    if (option < 0 || option >= CatalogueOptionCount(row)) return {};
    // This is the stored catalogue text, not translated through CatalogueText as the names are.
    const char* text = row.options[option].text;
    return std::string(text, strnlen(text, kTextSize));
}

}  // namespace tarvo
