#pragma once
// Every message dialog of the windows goes through this interface, so that a
// test can record what the user would have been told instead of blocking on a
// modal box.
#include <QString>

class QWidget;

namespace tarvo {

class IMessages {
  public:
    virtual ~IMessages() = default;
    // A failure that ends an operation.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // A problem after which the operation goes on.
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    // A success summary.
    virtual void Information(QWidget* parent, const QString& text) = 0;
};

}  // namespace tarvo
