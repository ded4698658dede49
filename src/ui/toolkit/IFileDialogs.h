#pragma once
// The save- and open-file dialogs behind an interface, so that saving can be driven
// without a modal dialog in tests.
#include <QString>
#include <QStringList>

class QWidget;

namespace tarvo {

class IFileDialogs {
  public:
    virtual ~IFileDialogs() = default;
    // Lets the user choose where to save, starting from `proposedName` (a
    // name in the home folder, or a whole path).
    // Returns the chosen path, or an empty string when the user cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& proposedName) = 0;
    // As SaveFileName, offering the files of `filter` ("参数文件 (*.tarvo.json)").
    // A name typed without a suffix gets `defaultSuffix` ("tarvo.json")
    // before the dialog asks whether an existing file may be replaced, so its
    // question covers the file that will be written.
    virtual QString SaveFileNameAs(QWidget* parent, const QString& proposedName,
                                   const QString& filter, const QString& defaultSuffix = {}) {
        (void)filter;
        (void)defaultSuffix;
        return SaveFileName(parent, proposedName);
    }
    // Lets the user choose one or more existing files of `filter`; empty
    // when cancelled.
    virtual QStringList OpenFileNames(QWidget* parent, const QString& filter) {
        (void)parent;
        (void)filter;
        return {};
    }
};

}  // namespace tarvo
