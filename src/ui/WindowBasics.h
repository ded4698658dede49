#pragma once
// What a desktop user expects of the windows beyond their function: the
// tool's icon, keyboard shortcuts (F5 reads the current parameter page
// again, Ctrl+S in the log window saves the log, Ctrl+Q closes), Alt+letter
// mnemonics on the buttons, the main window opening wholly on its screen,
// and the log window opening beside the main window the first time instead
// of over it (over its live values when the screen has no room beside, never
// over its button bar).
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace tarvo {

class TCommInfoFrm;

// Wires all of the above onto the constructed main window `form` and its
// log window `log`; `logRoom` gives the part of the main window (global
// coordinates) that holds no control on its right side, which the log
// window may cover when the screen has no room beside. F5 runs `rereadPage`.
void InstallWindowBasics(QWidget* form, TCommInfoFrm* log, std::function<QRect()> logRoom,
                         std::function<void()> rereadPage);

// Where a window of `size` (frame included) goes beside `anchor` (the main
// window's frame) on the `available` screen area: to the right when it fits,
// else to the left, else against the side with more room, never off screen.
QPoint BesidePosition(const QRect& anchor, const QSize& size, const QRect& available);

// Where the log window (frame `size`, at least `minimum`) goes the first
// time: beside `anchor` as BesidePosition says when one side has room for
// it; else in `room` (the anchor's part without controls on its right side:
// below its tabs, above its button bar), against its right edge, as narrow
// as it may be: over the live values, not over the pages, fields and
// buttons further left.
QRect FirstLogPlace(const QRect& anchor, const QSize& size, const QSize& minimum, const QRect& room,
                    const QRect& available);

// `frame` (a window's frame) moved, and down to `minimum` shrunk, so that
// it lies within `available`.
QRect FittedOnScreen(const QRect& frame, const QSize& minimum, const QRect& available);

}  // namespace tarvo
