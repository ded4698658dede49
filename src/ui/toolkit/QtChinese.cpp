/*
 * Installs one qtbase translator for Chinese (China) from Qt's translations folder and keeps it in
 * a file-local pointer. A second load therefore installs nothing more, and unloading removes
 * exactly that translator.
 */
#include "QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarvo {
namespace {

QTranslator* installed = nullptr;

}  // namespace

bool LoadQtChineseTranslations(QCoreApplication* app) {
    if (installed != nullptr) return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The translator is parented to app but deleted by hand on each failure, so one that did not
    // install is not kept.
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

void UnloadQtChineseTranslations() {
    if (installed == nullptr) return;
    QCoreApplication::removeTranslator(installed);
    // Deleted as well as removed, so a later load creates a fresh one.
    delete installed;
    installed = nullptr;
}

}  // namespace tarvo
