/*
 * Keeps a snapshot of the enumerated ports and the chosen port number, and rebuilds the combo box
 * items from both whenever either changes. The timer and the opening of the list both call
 * Refresh, which enumerates again and rebuilds only when the list differs. FollowPorts and
 * SetRefreshInterval start or stop that timer. Each item carries its port number as item data, so
 * choosing and finding go by number, not by position.
 */
#include "PortChooser.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace tarvo {
namespace {
constexpr int kRefreshMs = 1500;

// Compares number and label in order, so a reordered list counts as changed.
bool SameList(const std::vector<PortEntry>& a, const std::vector<PortEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].number != b[i].number || a[i].label != b[i].label) return false;
    return true;
}
}  // namespace

PortChooser::PortChooser(Enumerator enumerate, QWidget* parent)
    : QComboBox(parent),
      enumerate_(std::move(enumerate)),
      intervalMs_(kRefreshMs),
      timer_(new QTimer(this)) {
    // activated fires only on a user choice, so the index changes made while rebuilding do not
    // feed back into number_.
    connect(this, &QComboBox::activated, this, &PortChooser::OnActivated);
    connect(timer_, &QTimer::timeout, this, &PortChooser::Refresh);
    // Entries name maker, model and serial: the list opens as wide as they
    // are, the closed box keeps the form's width.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    // With no enumerator the list is empty, which leaves only the absent entry for the current
    // number.
    ports_ = enumerate_ ? enumerate_() : std::vector<PortEntry>{};
    Rebuild();
    timer_->start(kRefreshMs);
}

// The timer runs only while the interval is positive and ports are followed; the interval is
// stored either way, so a later FollowPorts(true) uses it.
void PortChooser::SetRefreshInterval(int ms) {
    intervalMs_ = ms;
    if (ms > 0 && following_)
        timer_->start(ms);
    else
        timer_->stop();
}

void PortChooser::FollowPorts(bool follow) {
    if (follow == following_) return;
    following_ = follow;
    if (!follow) return timer_->stop();
    // A zero interval keeps the timer off, and no immediate look is made.
    if (intervalMs_ <= 0) return;
    Refresh();
    timer_->start(intervalMs_);
}

void PortChooser::showPopup() {
    // Looks again just before the list opens; the open-list check in Refresh does not stop it,
    // because the view is not yet shown.
    Refresh();
    QComboBox::showPopup();
}

void PortChooser::SetPortNumber(int number) {
    number_ = number;
    Rebuild();
}

void PortChooser::Refresh() {
    // Rebuilding while the list is open would close it under the user's hand.
    if (view() && view()->isVisible()) return;
    auto now = enumerate_ ? enumerate_() : std::vector<PortEntry>{};
    // An unchanged list leaves the items, the current entry and the tooltip untouched on each
    // timer tick.
    if (SameList(now, ports_)) return;
    ports_ = std::move(now);
    Rebuild();
}

void PortChooser::Rebuild() {
    // Blocks signals so that clear and addItem report no index changes while the items are
    // rebuilt.
    const QSignalBlocker block(this);
    clear();
    bool listed = false;
    for (const auto& p : ports_) {
        // Puts the absent entry in number order: with ports 3 and 7 and number_ 5 the items read
        // COM3, COM5 (不存在), COM7, while number_ 9 is appended after the loop.
        if (!listed && p.number > number_) {
            addItem(tr("COM%1 (不存在)").arg(number_), number_);
            listed = true;
        }
        addItem(QString::fromStdString(p.label), p.number);
        // A present port with the chosen number marks it as listed, so no absent entry is added
        // for it.
        listed = listed || p.number == number_;
    }
    if (!listed) addItem(tr("COM%1 (不存在)").arg(number_), number_);
    // Every path above lists number_, so findData on the stored number finds an item.
    setCurrentIndex(findData(number_));
    // Widens the open list to its widest entry plus 24 pixels; the closed box keeps its
    // minimum-contents width.
    if (view()) view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
    setToolTip(currentText());
}

void PortChooser::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    // The absent-entry text goes through tr, so a language switch rebuilds the items to translate
    // it again.
    if (event->type() == QEvent::LanguageChange) Rebuild();
}

void PortChooser::OnActivated(int index) {
    const int number = itemData(index).toInt();
    if (number == number_) return;
    number_ = number;
    // The absent entry is dropped once another port is chosen.
    Rebuild();
}

// Shortens the link folder to ~ when it lies under the home folder, so HOME/serial becomes
// ~/serial. Testing against home plus '/' leaves a sibling such as HOMEx alone. The folder then
// fills both %1 places in the translated text.
QString PortPinningHelpText() {
    QString folder = QString::fromStdString(PortLinkFolder());
    const QString home = QDir::homePath();
    if (folder.startsWith(home + QLatin1Char('/')))
        folder = QStringLiteral("~") + folder.mid(home.size());
    return QCoreApplication::translate(
               "PortChooser",
               "固定串口号：USB转换器每次插入后得到的 ttyUSB 序号可能不同。在端口文件夹中建立名为 "
               "comN 的链接，指向转换器在 /dev/serial/by-id/ 中的名称，该转换器便总是 COMN，"
               "设置中保存的串口号也就总能找到它。例如：\n"
               "    mkdir -p %1 && cd %1\n"
               "    ln -s /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 com40")
        .arg(folder);
}

}  // namespace tarvo
