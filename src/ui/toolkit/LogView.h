#pragma once
// The communication log: a read-only text view of coloured lines that the
// master appends to, counts, clears and focuses, and that can be written out
// as plain text.
#include <QTextEdit>

#include "modbus/MasterSinks.h"

namespace tarvo {

class LogView : public QTextEdit, public ILogSink {
    Q_OBJECT
  public:
    explicit LogView(QWidget* parent = nullptr);

    // The window whose visibility LogWindowVisible reports; by default the
    // view's own top-level window.
    void SetLogWindow(QWidget* window);

    void AppendLine(const std::string& text, Colour colour) override;
    int LineCount() const override;
    void ClearLines() override;
    void FocusLog() override;
    bool LogWindowVisible() const override;

    // Writes every line as UTF-8 text, one line per log line, without colours.
    // On failure returns false and puts the reason into `error`.
    bool SavePlainText(const QString& path, QString* error) const;
    // The colour of line `index` (0-based), for checking what was shown.
    QColor LineColour(int index) const;

  private:
    QWidget* logWindow_ = nullptr;
};

}  // namespace tarvo
