/*
 * A QLineEdit for whole numbers in [minimum_, maximum_]. The text is kept exactly as typed. Value
 * clamps only when the number is read, and WholeNumberIn checks a range without clamping. When the
 * focus leaves the field, focusOutEvent reports text that is not a number through messages_, which
 * SetMessages can replace, for example with a test's recorder.
 */
#include "CrossEdit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "QtMessages.h"

namespace tarvo {
namespace {

bool ParseWhole(const QString& text, qlonglong* number) {
    bool ok = false;
    *number = text.trimmed().toLongLong(&ok);
    return ok;
}

}  // namespace

CrossEdit::CrossEdit(int minimum, int maximum, QWidget* parent)
    : QLineEdit(parent), minimum_(minimum), maximum_(maximum), messages_(&DefaultMessages()) {
    setText(QString::number(minimum));
}

void CrossEdit::SetMessages(IMessages* messages) {
    // A null pointer restores the default, so messages_ is never null; focusOutEvent depends on
    // this.
    messages_ = messages ? messages : &DefaultMessages();
}

void CrossEdit::SetInputLimit(int maxChars, bool digitsOnly) {
    // For example, maxChars 5 with digitsOnly gives the pattern "[0-9]{0,5}", and without it gives
    // ".{0,5}", which accepts any character.
    const QString pattern = QStringLiteral("%1{0,%2}")
                                .arg(digitsOnly ? QStringLiteral("[0-9]") : QStringLiteral("."))
                                .arg(maxChars);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

int CrossEdit::Value() const {
    if (text().trimmed().isEmpty()) return minimum_;
    qlonglong number = 0;
    if (!ParseWhole(text(), &number)) return minimum_;
    // The number is clamped in 64 bits before it is narrowed to int, so text such as 99999999999
    // with a maximum of 100 reads as 100 and does not wrap.
    return static_cast<int>(std::clamp<qlonglong>(number, minimum_, maximum_));
}

void CrossEdit::SetValue(int value) {
    setText(QString::number(value));
}

bool CrossEdit::WholeNumberIn(int minimum, int maximum, int* value) const {
    qlonglong number = 0;
    // Empty text fails to parse, so it counts as no number; on failure *value is left as it was.
    if (!ParseWhole(text(), &number) || number < minimum || number > maximum) return false;
    *value = static_cast<int>(number);
    return true;
}

bool CrossEdit::TextAcceptable() const {
    qlonglong number = 0;
    return text().trimmed().isEmpty() || ParseWhole(text(), &number);
}

void CrossEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move of the focus inside the application counts as leaving the
    // field; switching to another program must not raise the message.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // The box is parented to the field's top-level window.
    if (!TextAcceptable()) messages_->Error(window(), tr("输入错误！"));
}

}  // namespace tarvo
