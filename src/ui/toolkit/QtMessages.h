#pragma once
// The real message dialogs: modal boxes with an OK button.
#include "IMessages.h"

namespace tarvo {

class QtMessages : public IMessages {
  public:
    void Error(QWidget* parent, const QString& text) override;
    void Warning(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text) override;
};

// The process-wide instance used when a window is given none.
IMessages& DefaultMessages();

}  // namespace tarvo
