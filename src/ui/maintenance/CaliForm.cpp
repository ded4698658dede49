/*
 * A calibration dialog that shows a value read on a timer and lets the user confirm or drop it.
 * Each showing clears the reading and starts the timer at the interval field's value. Each tick
 * either calls the request callback, whose answer is expected back through ShowReading, or, when
 * only the reading callback is set, reads at once. Confirming needs a reading that arrived while
 * the timer ran, and that value stays in LastAdValue. Accept and reject both end in done, which
 * stops the timer; the log pane beside receives lines through AppendLine.
 */
#include "CaliForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "toolkit/CrossEdit.h"
#include "toolkit/LogView.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

// The interval used until the user types another one into the field.
constexpr int kDefaultIntervalMs = 200;
const char kNoReading[] = "----";

}  // namespace

TCaliForm::TCaliForm(QWidget* parent, IMessages* messages) : QDialog(parent) {
    setObjectName(QStringLiteral("CaliForm"));
    resize(771, 458);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    RichEdit1 = new LogView;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->SetLogWindow(this);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(BuildLeftPanel(messages));
    splitter->addWidget(RichEdit1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({313, 458});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(Timer1, &QTimer::timeout, this, &TCaliForm::Timer1Timer);
    connect(ReadInterval, &QLineEdit::textChanged, this, &TCaliForm::ReadIntervalChange);
    connect(DoCaliBtn, &QPushButton::clicked, this, &TCaliForm::DoCaliBtnClick);
    connect(AbortBtn, &QPushButton::clicked, this, &TCaliForm::AbortBtnClick);
    RetranslateUi();
}

void TCaliForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TCaliForm::RetranslateUi() {
    // A calibration under way is titled by its point.
    if (!isVisible()) setWindowTitle(tr("AD码值"));
    IntervalLabel->setText(tr("测量值读取间隔(ms)  "));
    DoCaliBtn->setText(tr("确认标定结果"));
    AbortBtn->setText(tr("放弃标定结果"));
}

QWidget* TCaliForm::BuildLeftPanel(IMessages* messages) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setMinimumWidth(313);

    ValueLabel = new QLabel(QString::fromUtf8(kNoReading), panel);
    ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
    ValueLabel->setAlignment(Qt::AlignCenter);
    ValueLabel->setFont(PixelFont(32));
    ChanLabel = new QLabel(panel);
    ChanLabel->setObjectName(QStringLiteral("ChanLabel"));
    ChanLabel->setAlignment(Qt::AlignCenter);
    ChanLabel->setFont(PixelFont(16));

    // The field is filled with kDefaultIntervalMs below and is read again at each showing.
    ReadInterval = new CrossEdit(20, 1000, panel);
    ReadInterval->setObjectName(QStringLiteral("ReadInterval"));
    ReadInterval->SetMessages(messages);
    ReadInterval->SetInputLimit(4, true);
    ReadInterval->SetValue(kDefaultIntervalMs);
    auto* interval = new QHBoxLayout;
    IntervalLabel = new QLabel(panel);
    interval->addWidget(IntervalLabel);
    interval->addWidget(ReadInterval);

    DoCaliBtn = new QPushButton(panel);
    DoCaliBtn->setObjectName(QStringLiteral("DoCaliBtn"));
    AbortBtn = new QPushButton(panel);
    AbortBtn->setObjectName(QStringLiteral("AbortBtn"));
    // Enter in the interval field must neither store nor drop the point.
    for (QPushButton* button : {DoCaliBtn, AbortBtn}) {
        button->setAutoDefault(false);
        button->setMinimumHeight(36);
    }

    auto* column = new QVBoxLayout(panel);
    column->addStretch();
    column->addWidget(ValueLabel);
    column->addWidget(ChanLabel);
    column->addStretch();
    column->addLayout(interval);
    column->addWidget(DoCaliBtn);
    column->addWidget(AbortBtn);
    return panel;
}

void TCaliForm::SetReading(Reading reading) {
    reading_ = std::move(reading);
}

void TCaliForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TCaliForm::FormShow() {
    // The %% yields a literal %, so CaliDecimals 3 gives "%0.3f" and a reading of 1.5 shows as
    // "1.500".
    ValueFormat = QString::asprintf("%%0.%df", int(CaliDecimals));
    // Each opening starts with no reading, so 确认标定结果 stays disabled until this opening gets one.
    hasReading_ = false;
    ValueLabel->setText(QString::fromUtf8(kNoReading));
    DoCaliBtn->setEnabled(false);
    Timer1->setInterval(ReadInterval->Value());
    Timer1->start();
    // Reads right away instead of waiting a whole interval for the first value.
    Timer1Timer();
}

void TCaliForm::FormClose() {
    Timer1->stop();
}

void TCaliForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TCaliForm::SetReadingRequest(ReadingRequest request) {
    request_ = std::move(request);
}

void TCaliForm::Timer1Timer() {
    // Acts only while the timer runs; FormShow calls this right after starting it.
    if (!Timer1->isActive()) return;
    // The request callback takes precedence over the reading one, and its answer arrives later
    // through ShowReading.
    if (request_) {
        request_();
        return;
    }
    if (!reading_) return;
    float value = 0.0f;
    const bool ok = reading_(&value);
    ShowReading(ok, value);
}

void TCaliForm::ShowReading(bool ok, float value) {
    // A failed reading changes nothing here; the log pane shows why. An
    // answer arriving after the dialog closed is no reading of this opening.
    if (!ok || !Timer1->isActive()) return;
    LastAdValue = value;
    hasReading_ = true;
    // ValueFormat holds only ASCII, so its Latin-1 bytes can be passed to asprintf as the format.
    ValueLabel->setText(QString::asprintf(ValueFormat.toLatin1().constData(), double(value)));
    DoCaliBtn->setEnabled(true);
}

void TCaliForm::ReadIntervalChange() {
    // A change is applied to the timer while it runs, not only at the next showing.
    Timer1->setInterval(ReadInterval->Value());
}

void TCaliForm::DoCaliBtnClick() {
    // Without a reading in this opening the click does nothing, on top of the button being
    // disabled then.
    if (hasReading_) accept();
}

void TCaliForm::AbortBtnClick() {
    reject();
}

// Lines go to the log pane; LineCount and ClearLines act on that same pane.
void TCaliForm::AppendLine(const std::string& text, Colour colour) {
    RichEdit1->AppendLine(text, colour);
}

int TCaliForm::LineCount() const {
    return RichEdit1->LineCount();
}

void TCaliForm::ClearLines() {
    RichEdit1->ClearLines();
}

}  // namespace tarvo
