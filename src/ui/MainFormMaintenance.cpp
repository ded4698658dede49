// Channel parameter duplication and calibration: the dialogs are wired to the
// transaction sequences of ChannelCopy and CalibrationSession.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "maintenance/CaliForm.h"
#include "commlog/CommInfoForm.h"
#include "maintenance/DuplicateForm.h"
#include "MainForm.h"
#include "session/MasterSinkRelay.h"
#include "session/OperationRunner.h"
#include "modbus/ModbusMaster.h"
#include "module/CalibrationSession.h"
#include "module/ChannelCopy.h"
#include "module/OperationAccess.h"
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

// Sends the clean-up of a cancelled calibration: the master stops refusing
// foreground transactions for it.
class TMainForm::CleanupAccess final : public IRegisterAccess {
  public:
    explicit CleanupAccess(TModbusMaster& master) : master_(master) {}
    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override {
        master_.CancelForeground(false);
        return master_.ReadInputValues(caller, slave, result, n, start, dest);
    }
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override {
        master_.CancelForeground(false);
        return master_.ReadParamValues(caller, slave, result, n, start, dest);
    }
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override {
        master_.CancelForeground(false);
        return master_.WriteParamValue(caller, slave, value, reg);
    }
    bool Aborted() const override { return master_.Aborted(); }

  private:
    TModbusMaster& master_;
};

// Whether the user cancelled the operation under way, for the whole session.
class TMainForm::RunnerCancel final : public IOperationContext {
  public:
    explicit RunnerCancel(const OperationRunner* runner) : runner_(runner) {}
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override { return runner_->Cancelled(); }

  private:
    const OperationRunner* runner_;
};

// One calibration point from the set-up to the restore, shared by the
// operations of its steps.
struct TMainForm::CaliRun {
    CaliRun(TModbusMaster& master, ICaller* caller, uint8_t slave, int32_t code,
            const OperationRunner* runner)
        : cancel(runner),
          access(master, cancel),
          cleanup(master),
          session(access, caller, slave, code, &cleanup) {}
    RunnerCancel cancel;
    OperationAccess access;
    CleanupAccess cleanup;
    CalibrationSession session;
    CaliOutcome outcome;
    bool readingOk = false;
    float reading = 0.0f;
    bool confirmed = false;
};

void TMainForm::DuplicateBtnClick() {
    if (Busy()) return;
    TDuplicateForm* form = windows_.DuplicateForm;
    if (form == nullptr) return;
    form->PrepareForChannels(session_->Module.channelCount);
    if (form->exec() != QDialog::Accepted) return;
    // The field's own range is that of the largest module; this module's
    // channel count decides, and a channel it lacks is never read.
    int source = 0;
    if (!form->SourceEdit->WholeNumberIn(1, session_->Module.channelCount, &source)) {
        Messages().Error(this,
                         QStringLiteral("源通道编号必须是1至%1之间的整数！").arg(session_->Module.channelCount));
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    measurement_->ShowProgress(QStringLiteral("正在复制参数..."));

    const CopyRequest request{ParamAccessCode(), static_cast<uint8_t>(source - 1),
                              form->TickedMask(), session_->Module.channelCount};
    TModbusMaster* master = Master.get();
    ICaller* caller = this;
    const uint8_t slave = session_->Module.slave;
    auto outcome = std::make_shared<CopyOutcome>();
    RunOperation(
        QStringLiteral("正在复制参数..."),
        [=](IOperationContext& context) {
            OperationAccess access(*master, context);
            int done = 0;
            int targets = 0;
            for (uint8_t t = 0; t < request.channelCount; ++t)
                if (t != request.source && (request.targetMask & (1u << t)) != 0) ++targets;
            *outcome = CopyChannelParameters(access, caller, slave, request, [&](uint8_t channel) {
                context.Report(QString::asprintf("正复制到通道%i...", channel + 1).toStdString(),
                               ++done, targets);
            });
        },
        [this, outcome] {
            measurement_->HideProgress();
            QApplication::restoreOverrideCursor();
            // A cancel ends the copy without a word and sends nothing more.
            if (Runner()->Cancelled() || Master->Aborted()) return;
            if (outcome->result == kCopyOk)
                Messages().Information(this, QStringLiteral("参数复制成功"));
            else
                Messages().Error(this, QStringLiteral("参数复制失败"));
            PageControl1Change();
        });
}

void TMainForm::CalibrateParam(uint16_t address, uint16_t adAddress, const QString& pointName,
                               const QString& captionText, uint8_t) {
    TCaliForm* form = windows_.CaliForm;
    // The caller has paused polling; even a refusal must hand it back.
    if (CaliChannelOfAddress(address) < 0 || form == nullptr || Busy()) {
        SetPolling(true);
        return;
    }
    form->CaliParamAddress = address;
    form->AdValueAddress = adAddress;
    form->CaliDecimals = 0;
    form->setWindowTitle(captionText);
    form->ChanLabel->setText(pointName);

    // Polling stays paused from the set-up to the restore: the channel
    // measures the reference meanwhile, not its own signal.
    session_->HoldPolling(true);
    auto run = std::make_shared<CaliRun>(*Master, this, session_->Module.slave, ParamAccessCode(), session_->Runner());
    RunOperation(
        QStringLiteral("正在准备标定..."),
        [run, address, adAddress](IOperationContext&) {
            run->outcome = run->session.Begin(address, adAddress);
        },
        [this, run, form] { CalibrationBegun(run, form); });
}

void TMainForm::CalibrationBegun(const std::shared_ptr<CaliRun>& run, TCaliForm* form) {
    if (run->outcome.result != kCaliOk) {
        ReleasePolling();
        if (!Runner()->Cancelled())
            Messages().Error(this, CaliFailureText(run->outcome.restoreFailed));
        else if (run->outcome.restoreFailed)
            Messages().Warning(this, QString::fromUtf8(kTypeNotRestored));
        return;
    }

    form->ClearLines();
    session_->Sinks()->SetLogTarget(form);
    // Each reading is an operation of its own; a tick while one is still
    // under way asks for none.
    form->SetReadingRequest([this, run, form] {
        if (Busy()) return;
        RunOperation(
            QStringLiteral("正在读取AD码值..."),
            [run](IOperationContext&) {
                float value = 0.0f;
                run->readingOk = run->session.ReadAd(&value) == kCaliOk;
                run->reading = value;
            },
            [run, form] { form->ShowReading(run->readingOk, run->reading); });
    });
    const int result = form->exec();
    form->SetReadingRequest({});
    // A reading still under way is of no use any more.
    if (Busy()) {
        Runner()->Cancel();
        WaitIdle();
    }
    session_->Sinks()->SetLogTarget(commLog_->CommInfoFrm->RichEdit1);

    const bool confirm = result == QDialog::Accepted;
    // The value stored is the one on the dialog when it was accepted; a
    // reading that completed meanwhile was never seen.
    const float shown = form->LastAdValue;
    RunOperation(
        confirm ? QStringLiteral("正在保存标定结果...") : QStringLiteral("正在结束标定..."),
        [run, confirm, shown](IOperationContext&) {
            run->confirmed = confirm && run->session.Confirm(shown) == kCaliOk;
            // Whichever button closed the dialog, the channel must measure
            // its own signal again before anything else reads or copies it.
            run->outcome = run->session.End();
        },
        [this, run, confirm] {
            ReleasePolling();
            if (confirm && !run->confirmed) {
                if (!Runner()->Cancelled())
                    Messages().Error(this, CaliFailureText(run->outcome.restoreFailed));
                else if (run->outcome.restoreFailed)
                    Messages().Warning(this, QString::fromUtf8(kTypeNotRestored));
                return;
            }
            // A failed restore is said, not left for the next reading.
            if (run->outcome.restoreFailed)
                Messages().Warning(this, QString::fromUtf8(kTypeNotRestored));
            // Shows the stored point.
            if (confirm && !Runner()->Cancelled()) PageControl1Change();
        });
}

void TMainForm::ReleasePolling() {
    session_->HoldPolling(false);
    SetPolling(true);
}

}  // namespace tarvo
