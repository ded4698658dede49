#pragma once
// The real save- and open-file dialogs.
#include "IFileDialogs.h"

namespace tarvo {

class QtFileDialogs : public IFileDialogs {
  public:
    QString SaveFileNameAs(QWidget* parent, const QString& proposedPath, const QString& filter,
                           const QString& defaultSuffix = {}) override;
    QStringList OpenFileNames(QWidget* parent, const QString& filter,
                              const QString& folder) override;
};

// The process-wide instance used when a window is given none.
IFileDialogs& DefaultFileDialogs();

}  // namespace tarvo
