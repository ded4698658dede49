#pragma once
// The real save-file dialog.
#include "IFileDialogs.h"

namespace tarvo {

class QtFileDialogs : public IFileDialogs {
  public:
    QString SaveFileName(QWidget* parent, const QString& proposedName) override;
};

// The process-wide instance used when a window is given none.
IFileDialogs& DefaultFileDialogs();

}  // namespace tarvo
