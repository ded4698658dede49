// Group operations: page captions, kinds and the access rules of a group.

#include "CatalogueLanguage.h"
#include "ParamDb.h"
#include "ParamIndexState.h"
#include "TextCopy.h"

namespace tarvo {
namespace {

const ParamGroup* GroupAt(uint8_t group) {
    const ParamIndex& index = ActiveIndex();
    return group < index.groupCount ? &index.groups[group] : nullptr;
}

// Level n tests bit n of a group's mask, so level 0 (no access code matched) tests bit 0.
uint32_t CurrentLevelBit() {
    return 1u << ParamAccessLevel();
}

}  // namespace

uint8_t ParamGroupCount() {
    return ActiveIndex().groupCount;
}

uint8_t ParamGroupKind(uint8_t group) {
    const ParamGroup* g = GroupAt(group);
    return g != nullptr ? g->flags & 0x0F : 0;
}

int32_t ParamGroupName(uint8_t group, char* dest, uint8_t capacity) {
    if (dest == nullptr) return kParamNullDest;
    const ParamGroup* g = GroupAt(group);
    if (g == nullptr) return kParamNotFound;
    // Goes through CatalogueText for the language in force, whereas ParamGroupSourceName copies
    // the Chinese unchanged.
    CopyCatalogueText(CatalogueText(g->name), dest, capacity);
    return 1;
}

int32_t ParamGroupSourceName(uint8_t group, char* dest, uint8_t capacity) {
    if (dest == nullptr) return kParamNullDest;
    const ParamGroup* g = GroupAt(group);
    if (g == nullptr) return kParamNotFound;
    CopyCatalogueText(g->name, dest, capacity);
    return 1;
}

uint8_t ParamGroupRowCount(uint8_t group) {
    const ParamGroup* g = GroupAt(group);
    return g != nullptr ? RowCountOf(*g) : 0;
}

bool ParamGroupAtLevel(uint8_t group) {
    const ParamGroup* g = GroupAt(group);
    return g != nullptr && (g->levelMask & CurrentLevelBit()) != 0;
}

// A level also admits every group whose mask lies wholly at or below its own bit.
bool ParamGroupAccessible(uint8_t group) {
    const ParamGroup* g = GroupAt(group);
    // Example: at level 2 the bit is 4. Mask 6 fails 4 >= 6 but passes the at-level test, and mask
    // 3 passes 4 >= 3 without having bit 2.
    return g != nullptr && (CurrentLevelBit() >= g->levelMask || ParamGroupAtLevel(group));
}

uint8_t ParamGroupMinLevel(uint8_t group) {
    const ParamGroup* g = GroupAt(group);
    if (g == nullptr) return 255;
    // The lowest set bit among bits 0 to 7 is the minimum level, and 255 comes back when the group
    // is unknown or none of those bits is set. ParamRowLevel raises each row's level to this
    // value.
    for (uint8_t level = 0; level < 8; ++level) {
        if ((g->levelMask >> level) & 1) return level;
    }
    return 255;
}

}  // namespace tarvo
