#pragma once
// The language of the catalogue's names: group names, row names and option
// texts are written in Chinese in the tables and have an English table
// beside them (EnglishCatalogue.cpp). The short codes after "--" (IA, FI,
// IT, ...) are the same in both. The names a page, a file or a report shows
// follow the language in force; the tables themselves never change.
#include <cstdint>

namespace tarvo {

enum class CatalogueLanguage : uint8_t { Chinese, English };

// Set by the front when its language changes; read from any thread.
void SetCatalogueLanguage(CatalogueLanguage language);
CatalogueLanguage CurrentCatalogueLanguage();

// A Chinese catalogue text in the language in force: its English when the
// language is English and the English table holds it, the text itself
// otherwise (texts with nothing to translate, such as "ON" or "Pt100").
const char* CatalogueText(const char* chinese);
// The English table's entry, or null when it has none. A text is read to
// its NUL or its 64-byte field's end, whichever comes first.
const char* EnglishCatalogueText(const char* chinese);

}  // namespace tarvo
