#include "MaintenanceController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "CaliForm.h"
#include "CaliRun.h"
#include "DuplicateForm.h"
#include "modbus/ModbusMaster.h"
#include "module/OperationAccess.h"
#include "paramdb/ParamDb.h"
#include "session/LineSession.h"
#include "session/MasterSinkRelay.h"
#include "session/OperationRunner.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

QString TypeNotRestoredText() {
    return MaintenanceController::tr("通道输入类型未能恢复，请检查仪表！");
}

QString CaliFailureText(bool restoreFailed) {
    QString text = MaintenanceController::tr("写入参数失败！");
    if (restoreFailed) text += QLatin1Char('\n') + TypeNotRestoredText();
    return text;
}

// The channels the copy writes: those ticked, below the channel count, but
// the source.
int CountTargets(const CopyRequest& request) {
    int targets = 0;
    for (uint8_t t = 0; t < request.channelCount; ++t)
        if (t != request.source && (request.targetMask & (1u << t)) != 0) ++targets;
    return targets;
}

}  // namespace

MaintenanceController::MaintenanceController(LineSession& session, WindowServices services,
                                             QWidget* window)
    : QObject(window), session_(session), services_(std::move(services)), window_(window) {}

QPushButton* MaintenanceController::BuildDuplicateButton(QWidget* bar) {
    DuplicateBtn = Named(new QPushButton(tr("复制通道参数"), bar), "DuplicateBtn");
    connect(DuplicateBtn, &QPushButton::clicked, this, &MaintenanceController::DuplicateBtnClick);
    session_.AddOperationControl(DuplicateBtn);
    return DuplicateBtn;
}

void MaintenanceController::RetranslateUi() {
    DuplicateBtn->setText(tr("复制通道参数"));
}

void MaintenanceController::DuplicateBtnClick() {
    if (session_.Busy()) return;
    if (const std::optional<CopyRequest> request = AskCopy()) RunCopy(*request);
}

std::optional<CopyRequest> MaintenanceController::AskCopy() {
    TDuplicateForm* form = DuplicateForm;
    if (form == nullptr) return std::nullopt;
    form->PrepareForChannels(session_.Module().channelCount);
    if (form->exec() != QDialog::Accepted) return std::nullopt;
    // The field's own range is that of the largest module; this module's
    // channel count decides, and a channel it lacks is never read.
    const uint8_t channels = session_.Module().channelCount;
    int source = 0;
    if (!form->SourceEdit->WholeNumberIn(1, channels, &source)) {
        services_.messages->Error(window_, tr("源通道编号必须是1至%1之间的整数！").arg(channels));
        return std::nullopt;
    }
    return CopyRequest{ParamAccessCode(), static_cast<uint8_t>(source - 1), form->TickedMask(),
                       channels};
}

void MaintenanceController::RunCopy(const CopyRequest& request) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit ProgressShown(tr("正在复制参数..."));
    TModbusMaster* master = session_.Master.get();
    ICaller* caller = &session_;
    const uint8_t slave = session_.Module().slave;
    auto outcome = std::make_shared<CopyOutcome>();
    session_.RunOperation(
        [] { return tr("正在复制参数..."); },
        [=](IOperationContext& context) {
            OperationAccess access(*master, context);
            const int targets = CountTargets(request);
            int done = 0;
            *outcome = CopyChannelParameters(access, caller, slave, request, [&](uint8_t channel) {
                OperationRunner::Report(
                    context, [channel] { return tr("正复制到通道%1...").arg(channel + 1); }, ++done,
                    targets);
            });
        },
        [this, outcome] {
            emit ProgressHidden();
            QApplication::restoreOverrideCursor();
            // A cancel ends the copy without a word and sends nothing more.
            if (session_.Cancelled() || session_.Master->Aborted()) return;
            if (outcome->result == kCopyOk)
                services_.messages->Information(window_, tr("参数复制成功"));
            else
                services_.messages->Error(window_, tr("参数复制失败"));
            emit ModuleValuesChanged();
        });
}

void MaintenanceController::CalibrateParam(uint16_t address, uint16_t adAddress,
                                           const QString& pointName, const QString& captionText,
                                           uint8_t) {
    TCaliForm* form = CaliForm;
    // The caller has paused polling; even a refusal must hand it back.
    if (CaliChannelOfAddress(address) < 0 || form == nullptr || session_.Busy()) {
        session_.SetPolling(true);
        return;
    }
    form->CaliParamAddress = address;
    form->AdValueAddress = adAddress;
    form->CaliDecimals = 0;
    form->setWindowTitle(captionText);
    form->ChanLabel->setText(pointName);

    // Polling stays paused from the set-up to the restore: the channel
    // measures the reference meanwhile, not its own signal.
    session_.HoldPolling(true);
    auto run = std::make_shared<CaliRun>(*session_.Master, &session_, session_.Module().slave,
                                         ParamAccessCode(), session_.Runner());
    session_.RunOperation([] { return tr("正在准备标定..."); },
                          [run, address, adAddress](IOperationContext&) {
                              run->outcome = run->session.Begin(address, adAddress);
                          },
                          [this, run, form] { CalibrationBegun(run, form); });
}

void MaintenanceController::CalibrationBegun(const std::shared_ptr<CaliRun>& run, TCaliForm* form) {
    if (run->outcome.result != kCaliOk) {
        ReleasePolling();
        SayCaliFailure(run->outcome);
        return;
    }
    const bool confirm = ShowCaliForm(run, form) == QDialog::Accepted;
    // The value stored is the one on the dialog when it was accepted; a
    // reading that completed meanwhile was never seen.
    EndCalibration(run, confirm, form->LastAdValue);
}

int MaintenanceController::ShowCaliForm(const std::shared_ptr<CaliRun>& run, TCaliForm* form) {
    form->ClearLines();
    // The traffic of the readings shows in the dialog while it is open.
    MasterSinkRelay* sinks = session_.Sinks();
    ILogSink* log = sinks->LogTarget();
    sinks->SetLogTarget(form);
    // Each reading is an operation of its own; a tick while one is still
    // under way asks for none.
    form->SetReadingRequest([this, run, form] {
        if (session_.Busy()) return;
        session_.RunOperation([] { return tr("正在读取AD码值..."); },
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
    if (session_.Busy()) {
        session_.Cancel();
        session_.WaitIdle();
    }
    sinks->SetLogTarget(log);
    return result;
}

void MaintenanceController::EndCalibration(const std::shared_ptr<CaliRun>& run, bool confirm,
                                           float shown) {
    session_.RunOperation(
        [confirm] { return confirm ? tr("正在保存标定结果...") : tr("正在结束标定..."); },
        [run, confirm, shown](IOperationContext&) {
            run->confirmed = confirm && run->session.Confirm(shown) == kCaliOk;
            // Whichever button closed the dialog, the channel must measure
            // its own signal again before anything else reads or copies it.
            run->outcome = run->session.End();
        },
        [this, run, confirm] { CalibrationEnded(*run, confirm); });
}

void MaintenanceController::CalibrationEnded(const CaliRun& run, bool confirm) {
    ReleasePolling();
    if (confirm && !run.confirmed) {
        SayCaliFailure(run.outcome);
        return;
    }
    // A failed restore is said, not left for the next reading.
    if (run.outcome.restoreFailed) services_.messages->Warning(window_, TypeNotRestoredText());
    // Shows the stored point.
    if (confirm && !session_.Cancelled()) emit ModuleValuesChanged();
}

void MaintenanceController::SayCaliFailure(const CaliOutcome& outcome) {
    // A cancel says nothing but a channel left on the reference's type.
    if (!session_.Cancelled())
        services_.messages->Error(window_, CaliFailureText(outcome.restoreFailed));
    else if (outcome.restoreFailed)
        services_.messages->Warning(window_, TypeNotRestoredText());
}

void MaintenanceController::ReleasePolling() {
    session_.HoldPolling(false);
    session_.SetPolling(true);
}

}  // namespace tarvo
