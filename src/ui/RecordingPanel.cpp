/*
 * A button and label that write measurement messages to a CSV file through a recorder. Connected
 * stores the header and enables the button. Start asks for a path, beginning in the last folder
 * used or home, then starts the recorder. Take appends each message while recording. A timer,
 * running only while recording, syncs the file and refreshes the label with the file name, row
 * count and elapsed time. An append or sync failure stops the timer and shows the recorder's
 * error; Disconnected stops recording.
 */
#include "RecordingPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "toolkit/IFileDialogs.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

// Often enough for the elapsed time to tick by seconds and for the file to
// reach the disk within a second of its last row.
constexpr int kRefreshMs = 250;

// Hours do not wrap. For example, 3725.9 s truncates to 3725 and shows as 01:02:05; 360000 s shows
// as 100:00:00.
QString Duration(double seconds) {
    const qint64 s = static_cast<qint64>(seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

RecordingPanel::RecordingPanel(IMessages* messages, IFileDialogs* fileDialogs,
                               std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent),
      messages_(messages),
      fileDialogs_(fileDialogs),
      clock_(std::move(clock)),
      recorder_(RecorderClock{clock_, {}}) {
    setObjectName(QStringLiteral("RecordingPanel"));
    RecordBtn = new QPushButton(QStringLiteral("开始记录"), this);
    RecordBtn->setObjectName(QStringLiteral("RecordBtn"));
    // Stays off until Connected; Refresh then enables it.
    RecordBtn->setEnabled(false);
    RecordLabel = new QLabel(this);
    RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
    RecordLabel->setMinimumWidth(160);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RecordBtn);
    layout->addWidget(RecordLabel);
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        // A false sync is reported only if the recorder has also stopped; while it still records,
        // the label is simply refreshed.
        if (!recorder_.SyncIfDue() && !recorder_.Recording()) return Failed();
        Refresh();
    });
    connect(RecordBtn, &QPushButton::clicked, this, &RecordingPanel::Clicked);
}

void RecordingPanel::Connected(const RecordingHeader& header) {
    header_ = header;
    connected_ = true;
    Refresh();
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
    // With no clock given, the wall clock names the proposed file.
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    const QString path =
        fileDialogs_->SaveFileNameAs(window(), QDir(folder).filePath(RecordingFileName(now)),
                                     QStringLiteral("CSV文件 (*.csv);;所有文件 (*)"));
    // The connection may have gone while the dialog was open.
    if (path.isEmpty() || !connected_) return;
    // On failure the timer stays off and the label is refreshed.
    if (!recorder_.Start(path, header_)) {
        messages_->Error(window(), recorder_.ErrorText());
        return Refresh();
    }
    lastFolder_ = QFileInfo(path).absolutePath();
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

void RecordingPanel::Refresh() {
    const bool recording = recorder_.Recording();
    RecordBtn->setText(recording ? QStringLiteral("停止记录") : QStringLiteral("开始记录"));
    // Stopping is possible even after disconnecting; starting needs a connection.
    RecordBtn->setEnabled(recording || connected_);
    if (recorder_.Path().isEmpty()) return RecordLabel->clear();
    RecordLabel->setText(QStringLiteral("%1：%2\n%3行  %4")
                             .arg(recording ? QStringLiteral("记录中") : QStringLiteral("已停止"),
                                  QFileInfo(recorder_.Path()).fileName())
                             .arg(recorder_.Rows())
                             .arg(Duration(recorder_.ElapsedSeconds())));
    RecordLabel->setToolTip(recorder_.Path());
}

}  // namespace tarvo
