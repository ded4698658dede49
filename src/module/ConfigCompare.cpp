/*
 * Lists the differences between two configuration snapshots, matched by address. CompareConfigs
 * walks the left parameters and looks each one up on the right with Find. It records an entry when
 * the address is missing there or the wire values differ. A second pass then adds the addresses
 * found only on the right. CompareModuleWithFile runs that comparison with the module on the left.
 * It then renames the file-only entries from the file's catalogue and flags those the access level
 * in force keeps from being read.
 */
#include "ConfigCompare.h"

#include "CatalogueLookup.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// Compares the values sent on the line, not the texts, so a difference in decimals shown is not a
// difference by itself.
bool SameValue(const ConfigParam& a, const ConfigParam& b) {
    return ConfigParamWireValue(a) == ConfigParamWireValue(b);
}

// Two floats that print alike at the decimals shown still differ: show them whole.
void ShowDistinctTexts(const ConfigParam& a, const ConfigParam& b, ConfigDifference* d) {
    // Keeps the page texts unless they match. Then both are replaced by ShortestFloatText of each
    // wire value, so two values that round alike still look different.
    d->leftText = a.text;
    d->rightText = b.text;
    if (a.text == b.text) {
        d->leftText = ShortestFloatText(ConfigParamWireValue(a));
        d->rightText = ShortestFloatText(ConfigParamWireValue(b));
    }
}

// For a parameter on one side only, the other side's text stays empty and its flag false.
ConfigDifference OneSided(const ConfigParam& param, bool left) {
    ConfigDifference d;
    d.group = param.group;
    d.name = param.name;
    d.address = param.address;
    d.inLeft = left;
    d.inRight = !left;
    (left ? d.leftText : d.rightText) = param.text;
    return d;
}

}  // namespace

std::vector<ConfigDifference> CompareConfigs(const ConfigSnapshot& left,
                                             const ConfigSnapshot& right) {
    std::vector<ConfigDifference> differences;
    for (const ConfigParam& a : left.params) {
        // Matches by address, so the position of a parameter in either list does not matter.
        const ConfigParam* b = right.Find(a.address);
        if (b == nullptr) {
            differences.push_back(OneSided(a, true));
        } else if (!SameValue(a, *b)) {
            ConfigDifference d;
            d.group = a.group;
            d.name = a.name;
            d.address = a.address;
            d.inLeft = d.inRight = true;
            ShowDistinctTexts(a, *b, &d);
            differences.push_back(d);
        }
    }
    // Right-only addresses come after every left entry, in right's order. Addresses present on
    // both sides were handled in the first pass.
    for (const ConfigParam& b : right.params) {
        if (left.Find(b.address) == nullptr) differences.push_back(OneSided(b, false));
    }
    return differences;
}

std::vector<ConfigDifference> CompareModuleWithFile(const ConfigSnapshot& module,
                                                    const ConfigSnapshot& file) {
    std::vector<ConfigDifference> differences = CompareConfigs(module, file);
    for (ConfigDifference& d : differences) {
        // Only file-only entries are renamed and checked; entries the module holds keep the
        // module's names.
        if (d.inLeft) continue;
        CatalogueNames(file.firmware, d.address, &d.group, &d.name);
        uint8_t row = 0;
        const uint8_t group = ParamFindAddress(d.address, &row);
        // Flagged only when the parameter index knows the address (group not 0) and the row's
        // level is above the access level in force. An unknown address stays simply missing.
        d.leftUnreadable = group != 0 && ParamRowLevel(group, row) > ParamAccessLevel();
    }
    return differences;
}

}  // namespace tarvo
