#pragma once
// What a desktop user expects of the windows beyond their function: the
// tool's icon, keyboard shortcuts (F5 reads the current parameter page
// again, Ctrl+S in the log window saves the log, Ctrl+Q closes), Alt+letter
// mnemonics on the buttons, and the log window opening beside the main
// window the first time instead of over it.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace tarvo {

class TCommInfoFrm;

// Wires all of the above onto the constructed main window `form` and its
// log window `log`; F5 runs `rereadPage`.
void InstallWindowBasics(QWidget* form, TCommInfoFrm* log, std::function<void()> rereadPage);

// Where a window of `size` (frame included) goes beside `anchor` (the main
// window's frame) on the `available` screen area: to the right when it fits,
// else to the left, else against the side with more room, never off screen.
QPoint BesidePosition(const QRect& anchor, const QSize& size, const QRect& available);

}  // namespace tarvo
