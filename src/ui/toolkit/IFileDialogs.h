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
    // Lets the user choose where to save, starting from `proposedPath` (a
    // whole path: the folder to start in and the name proposed), offering
    // the files of `filter` ("参数文件 (*.tarvo.json)"). A name typed without
    // a suffix gets `defaultSuffix` ("tarvo.json") before the dialog asks
    // whether an existing file may be replaced, so its question covers the
    // file that will be written. Empty when the user cancelled.
    virtual QString SaveFileNameAs(QWidget* parent, const QString& proposedPath,
                                   const QString& filter, const QString& defaultSuffix = {}) = 0;
    // Lets the user choose one or more existing files of `filter`, starting
    // in `folder`; empty when cancelled.
    virtual QStringList OpenFileNames(QWidget* parent, const QString& filter,
                                      const QString& folder) = 0;
};

}  // namespace tarvo
