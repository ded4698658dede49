#include "LogView.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "StatusPanel.h"
#include "files/WholeFile.h"
#include "texts/FailureTexts.h"

namespace tarvo {

LogView::LogView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rich text is only ever built from our own lines; an undo history of
    // thousands of appended lines would only cost memory.
    setUndoRedoEnabled(false);
}

void LogView::SetLogWindow(QWidget* window) {
    logWindow_ = window;
}

void LogView::AppendLine(const std::string& text, Colour colour) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(ToQColor(colour, palette()));
    if (!document()->isEmpty()) cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(QString::fromStdString(text), format);
    // Follow the newest line, but keep the start of the lines in view even
    // after a long reply line.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    horizontalScrollBar()->setValue(0);
}

int LogView::LineCount() const {
    return document()->isEmpty() ? 0 : document()->blockCount();
}

void LogView::ClearLines() {
    clear();
}

void LogView::FocusLog() {
    setFocus(Qt::OtherFocusReason);
}

bool LogView::LogWindowVisible() const {
    const QWidget* w = logWindow_ ? logWindow_ : window();
    return w->isVisible();
}

bool LogView::SavePlainText(const QString& path, QString* error) const {
    QString text = toPlainText();
    if (!text.isEmpty()) text += QLatin1Char('\n');
    FileFailure failure;
    // Whole or not at all: a log cut short by a full disk would pass for the
    // whole one. A writable file in a folder we may not create files in is
    // still saved.
    if (!WriteWholeFile(path, text.toUtf8(), &failure, true)) {
        if (error) *error = QString::fromStdString(FileFailureText(failure));
        return false;
    }
    return true;
}

QColor LogView::LineColour(int index) const {
    const QTextBlock block = document()->findBlockByNumber(index);
    if (!block.isValid()) return {};
    auto it = block.begin();
    if (!it.atEnd()) return it.fragment().charFormat().foreground().color();
    return block.charFormat().foreground().color();
}

}  // namespace tarvo
