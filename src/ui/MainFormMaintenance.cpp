// Channel parameter duplication and calibration: the dialogs are wired to the
// transaction sequences of ChannelCopy and CalibrationSession.
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "CaliForm.h"
#include "CommInfoForm.h"
#include "DuplicateForm.h"
#include "MainForm.h"
#include "modbus/ModbusMaster.h"
#include "module/CalibrationSession.h"
#include "module/ChannelCopy.h"
#include "paramdb/ParamDb.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"
#include "toolkit/LogView.h"

namespace tarvo {
namespace {

const char kWriteFailed[] = "写入参数失败！";
const char kTypeNotRestored[] = "通道输入类型未能恢复，请检查仪表！";

QString CaliFailureText(bool restoreFailed) {
    QString text = QString::fromUtf8(kWriteFailed);
    if (restoreFailed) text += QLatin1Char('\n') + QString::fromUtf8(kTypeNotRestored);
    return text;
}

}  // namespace

void TMainForm::DuplicateBtnClick() {
    TDuplicateForm* form = windows_.DuplicateForm;
    if (form == nullptr) return;
    form->PrepareForChannels(ChannelCount);
    if (form->exec() != QDialog::Accepted) return;
    // The field's own range is that of the largest module; this module's
    // channel count decides, and a channel it lacks is never read.
    int source = 0;
    if (!form->SourceEdit->WholeNumberIn(1, ChannelCount, &source)) {
        Messages().Error(this,
                         QStringLiteral("源通道编号必须是1至%1之间的整数！").arg(ChannelCount));
        return;
    }

    SetPolling(false);
    // The progress updates let events through; a second copy must not start
    // inside this one.
    DuplicateBtn->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StateLabel->setText(QStringLiteral("正在复制参数..."));
    StateLabel->show();
    QCoreApplication::processEvents();

    const CopyRequest request{ParamAccessCode(), static_cast<uint8_t>(source - 1),
                              form->TickedMask(), ChannelCount};
    const CopyOutcome outcome =
        CopyChannelParameters(*Master, this, SlaveAddress, request, [this](uint8_t channel) {
            StateLabel->setText(QString::asprintf("正复制到通道%i...", channel + 1));
            QCoreApplication::processEvents();
        });

    StateLabel->hide();
    QApplication::restoreOverrideCursor();
    DuplicateBtn->setEnabled(true);
    if (outcome.result == kCopyOk)
        Messages().Information(this, QStringLiteral("参数复制成功"));
    else
        Messages().Error(this, QStringLiteral("参数复制失败"));
    SetPolling(true);
    QCoreApplication::processEvents();
    PageControl1Change();
}

void TMainForm::CalibrateParam(uint16_t address, uint16_t adAddress, const QString& pointName,
                               const QString& captionText, uint8_t) {
    TCaliForm* form = windows_.CaliForm;
    // The caller has paused polling; even a refusal must hand it back.
    if (CaliChannelOfAddress(address) < 0 || form == nullptr) {
        SetPolling(true);
        return;
    }
    SetPolling(false);
    form->CaliParamAddress = address;
    form->AdValueAddress = adAddress;
    form->CaliDecimals = 0;
    form->setWindowTitle(captionText);
    form->ChanLabel->setText(pointName);

    CalibrationSession session(*Master, this, SlaveAddress, ParamAccessCode());
    const CaliOutcome begun = session.Begin(address, adAddress);
    if (begun.result != kCaliOk) {
        Messages().Error(this, CaliFailureText(begun.restoreFailed));
        SetPolling(true);
        return;
    }

    form->ClearLines();
    Master->SetLogTarget(form);
    form->SetReading([&session](float* value) { return session.ReadAd(value) == kCaliOk; });
    const int result = form->exec();
    form->SetReading({});
    Master->SetLogTarget(CommInfoFrm->RichEdit1);

    if (result == QDialog::Accepted) {
        if (session.Confirm() != kCaliOk) {
            Messages().Error(this, CaliFailureText(session.End().restoreFailed));
            SetPolling(true);
            return;
        }
        // Shows the stored point; the refill resumes polling when it ends.
        PageControl1Change();
    }
    // Whichever button closed the dialog, the channel must measure its own
    // signal again; a failed restore is said, not left for the next reading.
    if (session.End().restoreFailed) Messages().Warning(this, QString::fromUtf8(kTypeNotRestored));
    SetPolling(true);
}

}  // namespace tarvo
