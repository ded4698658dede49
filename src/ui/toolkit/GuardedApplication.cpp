/*
 * An application object that catches exceptions escaping Qt's event delivery in notify and shows
 * them through messages_. It then returns false, so the event loop keeps running. SetMessages lets
 * a test take the place of the default message boxes.
 */
#include "GuardedApplication.h"

#include <exception>

#include "QtMessages.h"

namespace tarvo {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), messages_(&DefaultMessages()) {}

void GuardedApplication::SetMessages(IMessages* messages) {
    messages_ = messages ? messages : &DefaultMessages();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // Every event passes through here, so an exception from any handler reaches the catch
        // clauses below.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // The exception text is decoded with the local 8-bit encoding.
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    // Reached only after an exception; the event then counts as not handled.
    return false;
}

void GuardedApplication::ShowException(const QString& message) {
    messages_->Error(activeWindow(), message);
}

}  // namespace tarvo
