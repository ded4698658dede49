#include "WindowBasics.h"

#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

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

// The room a window's title bar and borders take: before its first show
// the frame is not known yet, and is taken as `like`'s.
QSize FrameExtra(const QWidget* like) {
    return like->frameGeometry().size() - like->geometry().size();
}

// Places the log window the first time it is shown (FirstLogPlace); later
// shows keep wherever the user (or the remembered position) put it.
class FirstShowPlacer : public QObject {
  public:
    FirstShowPlacer(TCommInfoFrm* window, QWidget* anchor, std::function<QRect()> room)
        : QObject(window), window_(window), anchor_(anchor), room_(std::move(room)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            const QScreen* screen = anchor_->screen();
            if (screen && anchor_->isVisible()) {
                const QSize extra = FrameExtra(anchor_);
                const QRect place = FirstLogPlace(anchor_->frameGeometry(), window_->size() + extra,
                                                  window_->LinesMinimum() + extra, room_(),
                                                  screen->availableGeometry());
                // Too narrow for the transaction view beside the lines.
                if (place.width() - extra.width() < window_->minimumSizeHint().width())
                    window_->FoldTransactions();
                window_->resize(place.size() - extra);
                window_->move(place.topLeft());
            }
        }
        return false;
    }

  private:
    TCommInfoFrm* window_;
    QWidget* anchor_;
    std::function<QRect()> room_;
};

// Keeps the main window wholly on its screen when it is shown and when it
// grows by itself: its minimum grows with longer texts (the language of the
// settings file is applied as it is shown, and English captions are wider),
// and a window centred at its former size would reach past the right edge,
// live values and all.
class OnScreenKeeper : public QObject {
  public:
    explicit OnScreenKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool grown = event->type() == QEvent::Resize && window_->isVisible();
        if (watched == window_ && (event->type() == QEvent::Show || grown)) {
            if (const QScreen* screen = window_->screen()) {
                const QSize extra = FrameExtra(window_);
                const QRect frame(window_->frameGeometry().topLeft(), window_->size() + extra);
                const QRect fitted = FittedOnScreen(frame, window_->minimumSize() + extra,
                                                    screen->availableGeometry());
                if (fitted.size() != frame.size()) window_->resize(fitted.size() - extra);
                if (fitted.topLeft() != frame.topLeft()) window_->move(fitted.topLeft());
            }
        }
        return false;
    }

  private:
    QWidget* window_;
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

QRect FirstLogPlace(const QRect& anchor, const QSize& size, const QSize& minimum, const QRect& room,
                    const QRect& available) {
    const bool rightRoom = anchor.right() + 1 + kGap + size.width() <= available.right() + 1;
    const bool leftRoom = anchor.left() - kGap - size.width() >= available.left();
    if (rightRoom || leftRoom) return {BesidePosition(anchor, size, available), size};
    // Against the room's right edge as far as the screen shows it, its
    // height, but never below the window's minimum.
    const int right = std::min(room.right(), available.right());
    const int height =
        std::clamp(room.height(), minimum.height(), std::max(minimum.height(), size.height()));
    return FittedOnScreen(QRect(right + 1 - minimum.width(), room.top(), minimum.width(), height),
                          minimum, available);
}

QRect FittedOnScreen(const QRect& frame, const QSize& minimum, const QRect& available) {
    // Never below the minimum: a window cannot be made smaller than that.
    const QSize size(std::max(minimum.width(), std::min(frame.width(), available.width())),
                     std::max(minimum.height(), std::min(frame.height(), available.height())));
    // Pushed back inside from the right and bottom first, so that the left
    // and top edges (the title bar) win when it is still too big.
    const int x =
        std::max(available.left(), std::min(frame.left(), available.right() + 1 - size.width()));
    const int y =
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

void InstallWindowBasics(QWidget* form, TCommInfoFrm* log, std::function<QRect()> logRoom,
                         std::function<void()> rereadPage) {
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

    new OnScreenKeeper(form);
    new FirstShowPlacer(log, form, std::move(logRoom));
}

}  // namespace tarvo
