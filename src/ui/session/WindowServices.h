#pragma once
// What every part of the window needs besides the module: message boxes,
// file dialogs (by the kind of file, FileChooser.h), the local time and
// showing a modal dialog. The window fills
// it from what the process (or a test) hands it; tests answer the dialogs
// and fix the time here instead of blocking on a box or reading the clock.
#include <QDateTime>
#include <QDialog>
#include <functional>

namespace tarvo {

class FileChooser;
class IMessages;

struct WindowServices {
    IMessages* messages = nullptr;
    FileChooser* files = nullptr;
    // Local time; empty: the system clock.
    std::function<QDateTime()> clock;
    // Shows a dialog modally and gives its result; empty: QDialog::exec.
    std::function<int(QDialog*)> runDialog;

    QDateTime Now() const { return clock ? clock() : QDateTime::currentDateTime(); }
    int RunDialog(QDialog* dialog) const { return runDialog ? runDialog(dialog) : dialog->exec(); }
};

}  // namespace tarvo
