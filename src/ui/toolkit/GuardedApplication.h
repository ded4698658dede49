#pragma once
// The application object: an exception that escapes an event handler is
// shown in an error box and the program goes on.
#include <QApplication>

namespace tarvo {

class IMessages;

class GuardedApplication : public QApplication {
    Q_OBJECT
  public:
    GuardedApplication(int& argc, char** argv);

    void SetMessages(IMessages* messages);
    bool notify(QObject* receiver, QEvent* event) override;
    // The standard display of an exception; anything thrown that is not an
    // exception object shows an empty message.
    void ShowException(const QString& message);

  private:
    IMessages* messages_;
};

}  // namespace tarvo
