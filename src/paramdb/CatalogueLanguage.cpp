/*
 * Keeps the language in one atomic so the front can set it while any thread reads it;
 * CatalogueText consults the English table only when English is in force.
 */
#include "CatalogueLanguage.h"

#include <atomic>

namespace tarvo {
namespace {

std::atomic<CatalogueLanguage> language{CatalogueLanguage::Chinese};

}  // namespace

void SetCatalogueLanguage(CatalogueLanguage value) {
    language = value;
}

CatalogueLanguage CurrentCatalogueLanguage() {
    return language;
}

const char* CatalogueText(const char* chinese) {
    // A null text passes through unchanged.
    if (chinese == nullptr || language != CatalogueLanguage::English) return chinese;
    const char* english = EnglishCatalogueText(chinese);
    return english != nullptr ? english : chinese;
}

}  // namespace tarvo
