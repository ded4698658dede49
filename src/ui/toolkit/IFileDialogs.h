#pragma once
// The save-file dialog behind an interface, so that saving can be driven
// without a modal dialog in tests.
#include <QString>

class QWidget;

namespace tarvo {

class IFileDialogs {
  public:
    virtual ~IFileDialogs() = default;
    // Lets the user choose where to save, starting from `proposedName`.
    // Returns the chosen path, or an empty string when the user cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& proposedName) = 0;
};

}  // namespace tarvo
