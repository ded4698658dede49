#pragma once
// The yes/no questions of the configuration files: "No" is the default, and
// the dialog runs through the window's services (tests answer it there).
#include <QString>

#include "session/WindowServices.h"

class QWidget;

namespace tarvo {

// True for "Yes". `title` empty: "从文件恢复参数".
bool ConfirmQuestion(const WindowServices& services, QWidget* parent, const QString& text,
                     const QString& title = {});

// Whether `path`, made from the `chosen` name, may be written: the file
// dialog asked about the name it returned; a name the window made from it
// (a suffix added) is asked about here.
bool MayReplace(const WindowServices& services, QWidget* parent, const QString& title,
                const QString& chosen, const QString& path);

}  // namespace tarvo
