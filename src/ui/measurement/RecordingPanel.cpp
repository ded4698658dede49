#include "RecordingPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

#include "session/FileChooser.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

// Often enough for the elapsed time to tick by seconds and for the file to
// reach the disk within a second of its last row.
constexpr int kRefreshMs = 250;

QString Duration(double seconds) {
    const qint64 s = static_cast<qint64>(seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString StateText(bool recording) {
    return recording ? QCoreApplication::translate("tarvo::RecordingPanel", "记录中：")
                     : QCoreApplication::translate("tarvo::RecordingPanel", "已停止：");
}

// `name` within `room` pixels. A long name is shortened in its middle, and
// its date and time ("_20261213_141500.csv"), when it has them, stay whole:
// they tell one recording from the next.
QString ShortName(const QString& name, const QFontMetrics& metrics, int room) {
    static const QRegularExpression stamp(QStringLiteral("_\\d{8}_\\d{6}(\\.[^.]*)?$"));
    const QRegularExpressionMatch match = stamp.match(name);
    if (!match.hasMatch() || metrics.horizontalAdvance(name) <= room)
        return metrics.elidedText(name, Qt::ElideMiddle, room);
    const QString tail = match.captured(0);
    const QString head = name.left(match.capturedStart(0));
    return metrics.elidedText(head, Qt::ElideRight, room - metrics.horizontalAdvance(tail)) + tail;
}

}  // namespace

RecordingPanel::RecordingPanel(IMessages* messages, FileChooser* files,
                               std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent),
      messages_(messages),
      files_(files),
      clock_(std::move(clock)),
      recorder_(RecorderClock{clock_, {}}) {
    setObjectName(QStringLiteral("RecordingPanel"));
    RecordBtn = new QPushButton(this);
    RecordBtn->setObjectName(QStringLiteral("RecordBtn"));
    RecordBtn->setEnabled(false);
    RecordLabel = new QLabel(this);
    RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
    // The label takes the room it is given, never more: a long name is
    // shortened instead of widening the window.
    RecordLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RecordBtn);
    layout->addWidget(RecordLabel, 1);
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!recorder_.SyncIfDue() && !recorder_.Recording()) return Failed();
        Refresh();
    });
    connect(RecordBtn, &QPushButton::clicked, this, &RecordingPanel::Clicked);
    RetranslateUi();
}

void RecordingPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void RecordingPanel::RetranslateUi() {
    // Room for the state and the whole proposed name with its date and
    // time; a longer name of the user's is shortened in its middle.
    RecordLabel->setMinimumWidth(
        RecordLabel->fontMetrics().horizontalAdvance(
            StateText(true) + RecordingFileName(QDateTime(QDate(2000, 12, 28), QTime(20, 8, 8)))) +
        8);
    Refresh();
}

void RecordingPanel::Connected(const RecordingHeader& header) {
    header_ = header;
    connected_ = true;
    Refresh();
}

void RecordingPanel::Redescribe(const RecordingHeader& header) {
    if (connected_) header_ = header;
}

void RecordingPanel::Disconnected() {
    connected_ = false;
    Stop();
}

void RecordingPanel::Take(const MeasurementMessage& message) {
    if (!recorder_.Recording()) return;
    if (!recorder_.Append(message)) Failed();
}

void RecordingPanel::Clicked() {
    if (recorder_.Recording())
        Stop();
    else
        Start();
}

void RecordingPanel::Start() {
    if (!connected_) return;
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    const QString path = files_->SaveFileName(window(), FileKind::Csv, RecordingFileName(now));
    // The connection may have gone while the dialog was open.
    if (path.isEmpty() || !connected_) return;
    if (!recorder_.Start(path, header_)) {
        messages_->Error(window(), recorder_.ErrorText());
        return Refresh();
    }
    timer_->start();
    Refresh();
}

void RecordingPanel::Stop() {
    recorder_.Stop();
    timer_->stop();
    Refresh();
}

void RecordingPanel::Failed() {
    timer_->stop();
    Refresh();
    messages_->Error(window(), recorder_.ErrorText());
}

void RecordingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Refresh();
}

void RecordingPanel::Refresh() {
    const bool recording = recorder_.Recording();
    RecordBtn->setText(recording ? tr("停止记录") : tr("开始记录"));
    RecordBtn->setEnabled(recording || connected_);
    if (recorder_.Path().isEmpty()) return RecordLabel->clear();
    const QString state = StateText(recording);
    const QFontMetrics metrics = RecordLabel->fontMetrics();
    const int room = std::max(RecordLabel->width(), RecordLabel->minimumWidth()) -
                     metrics.horizontalAdvance(state);
    const QString name = ShortName(QFileInfo(recorder_.Path()).fileName(), metrics, room);
    RecordLabel->setText(tr("%1%2\n%3行  %4")
                             .arg(state, name)
                             .arg(recorder_.Rows())
                             .arg(Duration(recorder_.ElapsedSeconds())));
    RecordLabel->setToolTip(recorder_.Path());
}

}  // namespace tarvo
