#pragma once
// The real save- and open-file dialogs.
#include "IFileDialogs.h"

namespace tarvo {

class QtFileDialogs : public IFileDialogs {
  public:
    QString SaveFileName(QWidget* parent, const QString& proposedName) override;
    QString SaveFileNameAs(QWidget* parent, const QString& proposedName, const QString& filter,
                           const QString& defaultSuffix = {}) override;
    QStringList OpenFileNames(QWidget* parent, const QString& filter) override;
};

// The process-wide instance used when a window is given none.
IFileDialogs& DefaultFileDialogs();

}  // namespace tarvo
