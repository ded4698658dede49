// Row operations by group and row number.

#include <algorithm>
#include <functional>

#include "CatalogueLanguage.h"
#include "ParamDb.h"
#include "ParamIndexState.h"
#include "TextCopy.h"

namespace tarvo {
namespace {

// Failed row reads leave their mark in the last error.
const ParamDescriptor* RowOrFail(uint8_t group, uint8_t row) {
    ParamIndex& index = ActiveIndex();
    const ParamDescriptor* descriptor = RowAt(index, group, row);
    if (descriptor == nullptr) index.lastError = kParamNotFound;
    return descriptor;
}

// The option must lie inside the option table; the row's maximum is not consulted.
const OptionText* OptionOf(const ParamDescriptor& descriptor, uint8_t option) {
    const OptionText* first = descriptor.options;
    const std::less<const OptionText*> before;
    if (first == nullptr || before(first, kOptionTable)) return nullptr;
    if (!before(first, kOptionTable + kOptionCount)) return nullptr;
    if (option >= (kOptionTable + kOptionCount) - first) return nullptr;
    return first + option;
}

}  // namespace

int32_t ParamRowAddress(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = RowAt(ActiveIndex(), group, row);
    return descriptor != nullptr ? descriptor->address : 0;
}

uint32_t ParamRowAttributes(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = RowOrFail(group, row);
    return descriptor != nullptr ? descriptor->attributes & 0xFFF : 0;
}

int32_t ParamRowMaximum(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = RowOrFail(group, row);
    return descriptor != nullptr ? descriptor->maximum : 0;
}

const ParamDescriptor* ParamRowDescriptor(uint8_t group, uint8_t row) {
    return RowOrFail(group, row);
}

int32_t ParamRowOptionText(uint8_t group, uint8_t row, uint8_t option, char* dest,
                           uint8_t capacity) {
    if (dest == nullptr) return kParamNullDest;
    const ParamDescriptor* descriptor = RowOrFail(group, row);
    if (descriptor == nullptr) return kParamNotFound;
    const OptionText* text = OptionOf(*descriptor, option);
    if (text == nullptr) {
        ActiveIndex().lastError = kParamNotFound;
        return kParamNotFound;
    }
    CopyCatalogueText(CatalogueText(text->text), dest, capacity);
    return 1;
}

// The group's minimum level raises the level every one of its rows needs.
uint8_t ParamRowLevel(uint8_t group, uint8_t row) {
    const ParamDescriptor* descriptor = RowAt(ActiveIndex(), group, row);
    if (descriptor == nullptr) return 255;
    const auto rowLevel = static_cast<uint8_t>((descriptor->attributes >> 12) & 0x0F);
    return std::max(ParamGroupMinLevel(group), rowLevel);
}

bool ParamRowEnabled(uint8_t group, uint8_t row) {
    return ParamRowLevel(group, row) <= ParamAccessLevel();
}

// Status byte: bits 0-2 decimal places, the rest read-only/hidden flags.
uint8_t ParamRowFlags(uint8_t group, uint8_t row) {
    const uint8_t* status = StatusAt(ActiveIndex(), group, row);
    if (status == nullptr) ActiveIndex().lastError = kParamNotFound;
    return status != nullptr ? *status & 0xF8 : 0;
}

uint8_t ParamRowDecimals(uint8_t group, uint8_t row) {
    const uint8_t* status = StatusAt(ActiveIndex(), group, row);
    if (status == nullptr) ActiveIndex().lastError = kParamNotFound;
    return status != nullptr ? *status & 0x07 : 255;
}

// A row beyond the group's rows is ignored silently; only a bad group is an error.
void ParamSetRowStatus(uint8_t group, uint8_t row, uint8_t value) {
    ParamIndex& index = ActiveIndex();
    if (group >= index.groupCount) {
        index.lastError = kParamNotFound;
        return;
    }
    uint8_t* status = StatusAt(index, group, row);
    if (status != nullptr) *status = value;
}

}  // namespace tarvo
