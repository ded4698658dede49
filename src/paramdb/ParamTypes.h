#pragma once
// Catalogue records. Texts are stored as UTF-8 in fixed 64-byte fields; each
// fits in 63 bytes in its GBK form as well (checked by a test).

#include <cstdint>

namespace tarvo {

constexpr int kTextSize = 64;

struct OptionText {
    char text[kTextSize];
};

constexpr int kOptionCount = 65;
using OptionTable = OptionText[kOptionCount];

// Attribute word: bits 0-7 flags, 8-11 value kind, 12-15 row level.
constexpr uint32_t kAttrHidden = 0x10;
constexpr uint32_t kAttrReadOnly = 0x80;
constexpr uint32_t kKindInteger = 0x100;
constexpr uint32_t kKindReal = 0x200;
constexpr uint32_t kKindEnum = 0x300;
constexpr uint32_t kKindEnum2 = 0x400;

struct ParamDescriptor {
    char name[kTextSize];
    int32_t address;
    uint32_t variantMask;
    uint32_t attributes;
    uint32_t decimalWord;
    int32_t defaultValue;
    int32_t minimum;
    int32_t maximum;
    const OptionText* options;  // first entry of the row's stretch; null when none
};

// Group flags, bits 0-3.
constexpr uint8_t kGroupPlain = 0;
constexpr uint8_t kGroupSub = 1;
constexpr uint8_t kGroupParent = 2;

struct ParamGroup {
    uint8_t flags;
    uint8_t levelMask;
    uint8_t rowCount;
    uint8_t spare;
    const ParamDescriptor* firstRow;
    char name[kTextSize];
};

}  // namespace tarvo
