#pragma once
// TCommInfoFrm: the communication log window. The master writes the traffic
// of foreground transactions into RichEdit1; the user can clear it and save
// it as text. Closing only hides it and turns the main window's switch off.
#include <QDateTime>
#include <QWidget>
#include <functional>

class QPushButton;
class QSplitter;

namespace tarvo {

class FileChooser;
class IMessages;
class LogView;

class TCommInfoFrm : public QWidget {
    Q_OBJECT
  public:
    using Clock = std::function<QDateTime()>;

    TCommInfoFrm(IMessages* messages, FileChooser* files, Clock clock, QWidget* parent = nullptr);

    // Run when the user closes the window (turns the main window's switch off).
    void SetCloseHandler(std::function<void()> handler);
    // Places the transaction view beside the hex lines (the window widens).
    void SetTransactionView(QWidget* view);
    // The least size with the transaction view folded away: the hex lines
    // and their buttons.
    QSize LinesMinimum() const;
    // Folds the transaction view away, for a window opened where the
    // screen has room for the hex lines only; dragging the splitter's handle
    // at the right edge brings it back.
    void FoldTransactions();

    void ClearMemoBtnClick();
    void SaveMemoBtnClick();
    void FormClose();

    // "通讯信息2026年03月07日 09时05分02秒.txt" for that moment, in the
    // language in force.
    static QString ProposedFileName(const QDateTime& when);

    LogView* RichEdit1;
    QSplitter* Splitter;
    QPushButton* ClearMemoBtn;
    QPushButton* SaveMemoBtn;
    // Screen position when last hidden or closed; 0 until then.
    int32_t SavedLeft = 0;
    int32_t SavedTop = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    QWidget* BuildButtonPanel();
    IMessages* messages_;
    FileChooser* files_;
    Clock clock_;
    std::function<void()> closeHandler_;
};

}  // namespace tarvo
