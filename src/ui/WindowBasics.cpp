#include "WindowBasics.h"

#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "commlog/CommInfoForm.h"
#include "toolkit/AppIcon.h"

namespace tarvo {
namespace {

constexpr int kGap = 8;

// Buttons by object name and their Alt+letter. Chinese captions carry the
// letter in brackets after the text, as Chinese desktop programs do; a Latin
// caption marks the letter in a word that has it ("&Open port", "Sho&w
// trend"), as English ones do, and keeps the bracket only when none has it.
struct Mnemonic {
    const char* objectName;
    char letter;
};
constexpr Mnemonic kMainMnemonics[] = {
    {"_OpenCommBtn", 'O'}, {"SetPasswordBtn", 'P'}, {"DuplicateBtn", 'D'}, {"GraphBtn", 'W'}};
constexpr Mnemonic kLogMnemonics[] = {{"ClearMemoBtn", 'C'}, {"SaveMemoBtn", 'S'}};

QString WithMnemonic(const QString& text, QChar letter) {
    if (text.contains(QLatin1Char('&'))) return text;
    // A word that begins with the letter, else any word that has it.
    int at = -1;
    for (int i = 0; i < text.size() && at < 0; ++i)
        if (text[i].toUpper() == letter && (i == 0 || text[i - 1] == QLatin1Char(' '))) at = i;
    for (int i = 0; i < text.size() && at < 0; ++i)
        if (text[i].toUpper() == letter) at = i;
    if (at < 0) return text + QStringLiteral("(&%1)").arg(letter);
    return text.left(at) + QLatin1Char('&') + text.mid(at);
}

// Marks a button's letter now and again after every change of language,
// whose new caption comes without it. The button hears of the change after
// the window that retranslates it (a parent is told before its children).
class MnemonicKeeper : public QObject {
  public:
    MnemonicKeeper(QPushButton* button, char letter) : QObject(button), letter_(letter) {
        Mark(button);
        button->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) Mark(static_cast<QPushButton*>(watched));
        return false;
    }

  private:
    void Mark(QPushButton* button) const {
        button->setText(WithMnemonic(button->text(), QLatin1Char(letter_)));
    }
    char letter_;
};

template <size_t N>
void AddMnemonics(QWidget* window, const Mnemonic (&table)[N]) {
    for (const Mnemonic& m : table)
        if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(m.objectName)))
            new MnemonicKeeper(button, m.letter);
}

// Places the log window beside the main window the first time it is shown;
// later shows keep wherever the user (or the remembered position) put it.
class FirstShowPlacer : public QObject {
  public:
    FirstShowPlacer(QWidget* window, QWidget* anchor)
        : QObject(window), window_(window), anchor_(anchor) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            const QScreen* screen = anchor_->screen();
            if (screen && anchor_->isVisible()) {
                // Before the first show the frame is not known yet; the
                // title bar and borders are taken as the anchor's.
                const QSize frame = window_->size() +
                                    (anchor_->frameGeometry().size() - anchor_->geometry().size());
                window_->move(
                    BesidePosition(anchor_->frameGeometry(), frame, screen->availableGeometry()));
            }
        }
        return false;
    }

  private:
    QWidget* window_;
    QWidget* anchor_;
};

}  // namespace

QPoint BesidePosition(const QRect& anchor, const QSize& size, const QRect& available) {
    const int rightX = anchor.right() + 1 + kGap;
    const int leftX = anchor.left() - kGap - size.width();
    int x;
    if (rightX + size.width() <= available.right() + 1)
        x = rightX;
    else if (leftX >= available.left())
        x = leftX;
    else if (available.right() - anchor.right() >= anchor.left() - available.left())
        x = available.right() + 1 - size.width();
    else
        x = available.left();
    x = std::max(available.left(), std::min(x, available.right() + 1 - size.width()));
    int y =
        std::max(available.top(), std::min(anchor.top(), available.bottom() + 1 - size.height()));
    return {x, y};
}

void InstallWindowBasics(QWidget* form, TCommInfoFrm* log, std::function<void()> rereadPage) {
    form->setWindowIcon(AppIcon());
    log->setWindowIcon(form->windowIcon());
    AddMnemonics(form, kMainMnemonics);
    AddMnemonics(log, kLogMnemonics);

    auto* reread = new QShortcut(QKeySequence(Qt::Key_F5), form);
    reread->setObjectName(QStringLiteral("RereadPageShortcut"));
    QObject::connect(reread, &QShortcut::activated, form, std::move(rereadPage));
    auto* quit = new QShortcut(QKeySequence::Quit, form);
    QObject::connect(quit, &QShortcut::activated, form, &QWidget::close);

    // Ctrl+S belongs to the log window: it saves the log only when that
    // window has the focus.
    auto* save = new QShortcut(QKeySequence::Save, log);
    save->setObjectName(QStringLiteral("SaveLogShortcut"));
    save->setContext(Qt::WindowShortcut);
    QObject::connect(save, &QShortcut::activated, log, &TCommInfoFrm::SaveMemoBtnClick);

    new FirstShowPlacer(log, form);
}

}  // namespace tarvo
