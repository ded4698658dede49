// The measurement display of the main window: row texts, the values of each
// measurement message (greyed while the link is lost), the waveform feed and
// pausing the polling thread.
#include <QCoreApplication>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>

#include "MainForm.h"
#include "measurement/GraphForm.h"
#include "measurement/MeasurementText.h"
#include "measurement/RecordingPanel.h"
#include "toolkit/CrossEdit.h"

namespace tarvo {

void TMainForm::FillMeasurementRowTexts(int channelCount) {
    for (auto& text : MeasurementRowTexts) text.fill('\0');
    for (int i = 0; i < channelCount + 2; ++i)
        std::snprintf(MeasurementRowTexts[i].data(), MeasurementRowTexts[i].size(), "%s",
                      MeasurementRowLabel(i, channelCount).c_str());
}

void TMainForm::SetUpMeasurementRows(uint8_t channelCount) {
    // A module never reports more than 8 channels; a larger count must not
    // write past the row tables.
    const int count = std::min<int>(channelCount, kMaxMeasurementChannels);
    FillMeasurementRowTexts(count);
    for (int r = 1; r < MeasurementGrid->rowCount(); ++r) {
        if (auto* item = MeasurementGrid->item(r, 0)) item->setText(QString());
    }
    MeasurementGrid->setRowCount(count + 3);
    for (int i = 1; i <= count + 2; ++i) {
        auto* item = MeasurementGrid->item(i, 0);
        if (!item) {
            item = new QTableWidgetItem;
            item->setBackground(QColor(236, 236, 236));
            item->setTextAlignment(Qt::AlignCenter);
            MeasurementGrid->setItem(i, 0, item);
        }
        item->setText(QString::fromUtf8(MeasurementRowTexts[i - 1].data()));
    }
}

void TMainForm::OnMeasurementMessage(const MeasurementMessage& message) {
    if (!ReadMeasurementThread || !ReadMeasurementThread->PollingEnabled()) return;
    // A message posted before a reconnection may hold fewer values than the
    // grid now has rows; never read past either.
    // Row 0 holds the headers; a grid not yet laid out has no value rows.
    const size_t rows =
        std::min<size_t>(std::max(MeasurementGrid->rowCount() - 1, 0), session_->Module.decimals.size());
    const size_t n = std::min(message.values.size(), rows);
    for (size_t i = 0; i < n; ++i) {
        const std::string text =
            MeasurementText(message.values[i], session_->Module.decimals[i], message.valid != 0);
        auto* item = MeasurementGrid->item(int(i) + 1, 1);
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MeasurementGrid->setItem(int(i) + 1, 1, item);
        }
        item->setText(QString::fromStdString(text));
    }
    Recording->Take(message);
    if (windows_.GraphFrm) windows_.GraphFrm->AppendMeasurement(message, GraphEdit->Value() - 1);
}

void TMainForm::GreyLiveValues(bool grey) {
    const QBrush brush = grey ? QBrush(Qt::gray) : QBrush();
    for (int r = 1; r < MeasurementGrid->rowCount(); ++r) {
        QTableWidgetItem* item = MeasurementGrid->item(r, 1);
        if (item && item->foreground() != brush) item->setForeground(brush);
    }
}

void TMainForm::SetPolling(bool resume) {
    session_->SetPolling(resume);
}

void TMainForm::PurgeMeasurementMessages() {
    session_->PurgeMeasurementMessages();
}

void TMainForm::GraphBtnClick() {
    if (!windows_.GraphFrm) return;
    if (WaveformShown == 0) {
        WaveformShown = 1;
        windows_.GraphFrm->show();
    } else {
        WaveformShown = 0;
        windows_.GraphFrm->hide();
    }
}

}  // namespace tarvo
