#pragma once
// The "语言 / Language" choice on the settings page and its key of the
// settings file ("Language=zh" or "Language=en"). Choosing switches the
// language at once (SwitchLanguage). A file without the key leaves the
// language the process started in (the environment's, see Language.h).
#include <QObject>

class QComboBox;
class QHBoxLayout;

namespace tarvo {

class PropertyStore;

class LanguageChoice : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The row of the settings page; its label reads the same in both
    // languages (LabelText).
    QHBoxLayout* BuildRow();
    static QString LabelText();
    void RegisterSetting(PropertyStore& store);

    QComboBox* LanguageBox = nullptr;

  private:
    void ShowCurrent();
};

}  // namespace tarvo
