#pragma once
// Copying a fixed 64-byte catalogue text into a caller's buffer.

#include <cstdint>

namespace tarvo {

// Copies at most capacity bytes and pads the rest of capacity with NUL; no
// terminator is added when the text fills the capacity. Never reads past the
// 64-byte field, even when it holds no NUL.
void CopyCatalogueText(const char* field, char* dest, uint8_t capacity);

}  // namespace tarvo
