/*
 * Copies a catalogue text field into a caller's buffer, cut to capacity and padded with NUL bytes.
 */
#include "TextCopy.h"

#include <algorithm>
#include <cstring>

#include "ParamTypes.h"

namespace tarvo {

void CopyCatalogueText(const char* field, char* dest, uint8_t capacity) {
    const std::size_t length = std::min<std::size_t>(strnlen(field, kTextSize), capacity);
    std::memcpy(dest, field, length);
    std::memset(dest + length, 0, capacity - length);
}

}  // namespace tarvo
