/*
 * Builds the language combo box row and keeps it in step with the application's current language.
 * Choosing an entry switches the language. ShowCurrent then reselects the language actually in
 * force, with the box's signals blocked so that the reselection does not trigger another switch.
 * BuildRow creates LanguageBox and must run before ShowCurrent or the registered setter are used.
 */
#include "LanguageChoice.h"

#include <QComboBox>
#include <QHBoxLayout>

#include "UiLanguage.h"
#include "language/AppLanguage.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

QString LanguageChoice::LabelText() {
    return QStringLiteral("语言 / Language：  ");
}

QHBoxLayout* LanguageChoice::BuildRow() {
    LanguageBox = Named(new QComboBox, "LanguageBox");
    // Each language named in itself, whatever the language shown.
    LanguageBox->addItem(QStringLiteral("中文"), QStringLiteral("zh"));
    LanguageBox->addItem(QStringLiteral("English"), QStringLiteral("en"));
    LanguageBox->setMinimumWidth(220);
    ShowCurrent();
    // The switch happens only for a parseable code that differs from the current language, so
    // reselecting the current entry does nothing.
    connect(LanguageBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto language = ParseLanguageCode(LanguageBox->itemData(index).toString());
        if (language && *language != CurrentLanguage()) {
            SwitchLanguage(*language);
            // A catalogue that was not found leaves the language as it was.
            ShowCurrent();
        }
    });
    auto* row = new QHBoxLayout;
    row->addWidget(LanguageBox);
    row->addStretch(1);
    return row;
}

void LanguageChoice::ShowCurrent() {
    const int index = LanguageBox->findData(QLatin1String(LanguageCode(CurrentLanguage())));
    // Blocking signals keeps this programmatic selection from reaching the currentIndexChanged
    // handler.
    QSignalBlocker quiet(LanguageBox);
    LanguageBox->setCurrentIndex(index);
}

// The getter reports the language currently in force, not the box's selection.
void LanguageChoice::RegisterSetting(PropertyStore& store) {
    store.Add(
        "Language", [] { return std::string(LanguageCode(CurrentLanguage())); },
        [this](const std::string& text) {
            const auto language = ParseLanguageCode(QString::fromStdString(text));
            if (!language) return false;
            // The index is changed without blocking signals, so the handler from BuildRow performs
            // the actual switch. Text that does not parse returns false and leaves the box
            // unchanged.
            LanguageBox->setCurrentIndex(
                LanguageBox->findData(QLatin1String(LanguageCode(*language))));
            return true;
        });
}

}  // namespace tarvo
