/*
 * Builds a row of label, progress bar and cancel button that follows an OperationRunner.
 * BusyChanged shows or hides it, Progress updates the text and the bar, and the button calls the
 * runner's Cancel. A change of language also asks the runner to word its title and progress again.
 */
#include "OperationBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "OperationRunner.h"

namespace tarvo {

OperationBar::OperationBar(OperationRunner* runner, QWidget* parent)
    : QWidget(parent), runner_(runner) {
    setObjectName(QStringLiteral("OperationBar"));
    TextLabel = new QLabel(this);
    TextLabel->setObjectName(QStringLiteral("OperationText"));
    TextLabel->setMinimumWidth(320);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("OperationProgress"));
    Progress->setTextVisible(false);
    Progress->setMaximumHeight(16);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("OperationCancelBtn"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->addWidget(TextLabel, 2);
    row->addWidget(Progress, 1);
    row->addWidget(CancelBtn);

    connect(runner, &OperationRunner::BusyChanged, this, &OperationBar::OnBusyChanged);
    connect(runner, &OperationRunner::Progress, this, &OperationBar::OnProgress);
    connect(CancelBtn, &QPushButton::clicked, runner, &OperationRunner::Cancel);
    // Matches the runner's state at construction, since a bar made during an operation would
    // otherwise stay hidden until the next BusyChanged.
    setVisible(runner->Busy());
    RetranslateUi();
}

void OperationBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void OperationBar::RetranslateUi() {
    CancelBtn->setText(tr("取消"));
    // The text of the operation under way, and the label beside the live
    // values that follows it, in the new language now, not at its next step.
    runner_->Retranslate();
}

void OperationBar::OnBusyChanged(bool busy) {
    CancelBtn->setEnabled(true);
    if (!busy) {
        hide();
        return;
    }
    // The bar starts moving without a measure, showing the runner's current text (the title, at
    // Start) until the first report arrives.
    OnProgress(runner_->ProgressText(), 0, 0);
    show();
}

void OperationBar::OnProgress(const QString& text, int step, int steps) {
    TextLabel->setText(text);
    if (steps > 0) {
        Progress->setRange(0, steps);
        // Out-of-range steps are pinned to the ends: step 7 of 5 shows full, and step -1 shows
        // empty.
        Progress->setValue(std::clamp(step, 0, steps));
    } else {
        Progress->setRange(0, 0);  // moving, without a measure of how far
    }
}

}  // namespace tarvo
