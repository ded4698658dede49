#pragma once
// A whole-number field with a range. The logic reads the number in the text
// clamped into the range, an empty field as the minimum; text that is not a
// number is refused with "输入错误！" when the focus leaves the field.
#include <QLineEdit>

namespace tarvo {

class IMessages;

class CrossEdit : public QLineEdit {
    Q_OBJECT
  public:
    CrossEdit(int minimum, int maximum, QWidget* parent = nullptr);

    void SetMessages(IMessages* messages);
    // Limits what can be typed: at most `maxChars` characters, digits only
    // when asked. Text set from code (a stored value) is not cut short.
    void SetInputLimit(int maxChars, bool digitsOnly);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    // The number in the text clamped into the range; empty or unreadable text
    // reads as the minimum.
    int Value() const;
    void SetValue(int value);
    // The whole number in the text when there is one and it lies within
    // [minimum, maximum]; nothing is clamped, an empty field is no number.
    bool WholeNumberIn(int minimum, int maximum, int* value) const;
    // True when the text is empty or a whole number.
    bool TextAcceptable() const;

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int minimum_;
    int maximum_;
    IMessages* messages_;
};

}  // namespace tarvo
