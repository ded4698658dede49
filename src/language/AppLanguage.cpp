/*
 * Switches the process between Chinese and English. English loads tarvo_en.qm from the first
 * folder that has it, the parameter catalogue is set to match, and the single installed translator
 * is swapped. The language sits in an atomic and the translator in a file-level pointer, and
 * ApplyLanguage alone changes both.
 */
#include "AppLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <atomic>
#include <cstdio>

#include "paramdb/CatalogueLanguage.h"

#ifndef TARVO_BUILD_TRANSLATIONS_DIR
// Empty unless the build sets it, and then no build folder is added.
#define TARVO_BUILD_TRANSLATIONS_DIR ""
#endif

namespace tarvo {
namespace {

std::atomic<Language> current{Language::Chinese};
QTranslator* installed = nullptr;

QTranslator* LoadCatalogue(Language language) {
    const QString name = QStringLiteral("tarvo_") + QLatin1String(LanguageCode(language));
    // Parented to the application, which deletes it when destroyed if it is still installed;
    // deleted here when no folder holds the catalogue.
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : TranslationFolders()) {
        if (translator->load(name, folder)) return translator;
    }
    delete translator;
    return nullptr;
}

}  // namespace

QStringList TranslationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    QStringList folders{
        program, program + QStringLiteral("/translations"),
        QDir::cleanPath(program + QStringLiteral("/../share/tarvo-max/translations"))};
    const QString build = QStringLiteral(TARVO_BUILD_TRANSLATIONS_DIR);
    if (!build.isEmpty()) folders << build;
    return folders;
}

bool ApplyLanguage(Language language) {
    QTranslator* next = nullptr;
    bool found = true;
    // Chinese needs no catalogue, so next stays null and any installed translator is just removed.
    if (language == Language::English) {
        next = LoadCatalogue(language);
        if (next == nullptr) {
            std::fprintf(stderr, "tarvo: tarvo_en.qm not found; the texts stay in Chinese\n");
            language = Language::Chinese;
            found = false;
        }
    }
    SetCatalogueLanguage(language == Language::English ? CatalogueLanguage::English
                                                       : CatalogueLanguage::Chinese);
    const Language previous = current.exchange(language);
    // The catalogue's names change before the windows are told, which
    // installing or removing a translator does.
    bool told = false;
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
        told = true;
    }
    if (next != nullptr) {
        QCoreApplication::installTranslator(next);
        installed = next;
        told = true;
    }
    // With no translator added or removed, no change reaches the windows, so the event is posted
    // here when the language really changed.
    if (!told && previous != language && QCoreApplication::instance() != nullptr)
        QCoreApplication::postEvent(QCoreApplication::instance(),
                                    new QEvent(QEvent::LanguageChange));
    return found;
}

Language CurrentLanguage() {
    return current;
}

}  // namespace tarvo
