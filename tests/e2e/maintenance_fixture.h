#pragma once
// A main window connected to the simulated module on its pty, with the
// duplication and calibration dialogs, polling running and the access code
// of level 4 stored, as after connecting and unlocking. Modal dialogs are
// driven by timers from inside their own event loop, as a user would.
// The simulator's request record is the oracle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/ParamTransfer.h"
#include "paramdb/ParamDb.h"
#include "support/SimulatorProcess.h"
#include "ui/MainForm.h"
#include "ui/maintenance/CaliForm.h"
#include "ui/maintenance/DuplicateForm.h"
#include "ui/session/MeasurementPoster.h"
#include "ui/toolkit/IMessages.h"

namespace tarvo::test::maint {

inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarvo-maintenance-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

struct Shown {
    enum Kind { Error, Warning, Information } kind;
    QString text;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class Messages : public IMessages {
  public:
    void Error(QWidget*, const QString& t) override { shown.push_back({Shown::Error, t}); }
    void Warning(QWidget*, const QString& t) override { shown.push_back({Shown::Warning, t}); }
    void Information(QWidget*, const QString& t) override {
        shown.push_back({Shown::Information, t});
    }
    std::vector<Shown> shown;
};

// Once `dialog` is shown and `ready` holds, runs `step` (from the dialog's own
// event loop). A dialog that never gets ready within `limitMs` is rejected and
// the test fails, so no test can hang on it.
inline void WhenShown(QDialog* dialog, std::function<bool()> ready, std::function<void()> step,
                      int limitMs = 5000) {
    auto* timer = new QTimer(dialog);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, dialog, [=] {
        const bool late = clock->elapsed() > limitMs;
        if (dialog->isVisible() && ready()) {
            timer->deleteLater();
            timer->stop();
            step();
        } else if (late) {
            timer->stop();
            timer->deleteLater();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog never got ready";
                dialog->reject();
            }
        }
    });
    timer->start(5);
}

inline bool IsPolling(const RecordedRequest& r) {
    return r.fn == 4 && r.start == 0;
}

class MaintenanceFixture : public ::testing::Test {
  protected:
    static constexpr uint8_t kChannels = 8;

    void SetUp() override { EnsureApplication(); }

    void TearDown() override {
        form.reset();
        sim.Stop();
        std::error_code ec;
        std::filesystem::remove(settingsPath_, ec);
    }

    // Starts the simulated module with `simArguments` and connects the window.
    void Start(std::vector<std::string> simArguments = {}, uint8_t channels = kChannels) {
        std::string error;
        ASSERT_TRUE(sim.Start(simArguments, &error)) << error;
        sim.ExportConfigHome();
        MainFormOptions options;
        options.messages = &messages;
        settingsPath_ = sim.ConfigHome() + "/tarvo-max.ini";
        options.settingsPath = settingsPath_;
        form = std::make_unique<TMainForm>(options);
        cali = new TCaliForm(form.get(), &messages);
        duplicate = new TDuplicateForm(form.get(), &messages);
        form->SetWindows({cali, nullptr, duplicate, nullptr});
        ASSERT_EQ(form->Master->OpenPort(SimulatorProcess::kPortNumber, 19200, 1, 8, 0, 2), 1);
        form->Master->SetTimeout(1000);
        form->Session().Module().slave = 1;
        form->Session().Module().channelCount = channels;
        ParamBuildIndex(136);
        // Level 4 of the first table: the second table's last code is also the
        // status query key, which would turn the next read into a status word.
        accessCode = AccessCode(0, 3);
        ParamSetAccessCode(accessCode);
        StartPolling();
    }

    void StartPolling() {
        form->Session().PollSettings = {
            form->Master.get(), 100, {{1, uint8_t(form->Session().Module().channelCount + 2)}}};
        form->ReadMeasurementThread = std::make_unique<TReadMeasurementThread>(
            &form->Session().PollIdleEvent, form->Session().MeasurementSink.get());
        form->ReadMeasurementThread->ConfigurePolling(form->Session().PollSettings);
        form->ReadMeasurementThread->Start();
    }

    bool StateLabelHidden() const { return form->Measurement().StateLabel->isHidden(); }
    bool Polling() const { return form->ReadMeasurementThread->PollingEnabled(); }

    // Sets parameter `address` on the module as the technician would have.
    void SetParam(int32_t address, float value) {
        form->SetPolling(false);
        ASSERT_GE(WriteKey(*form->Master, &form->Session(), 1, accessCode), 0);
        ASSERT_GE(WriteParam(*form->Master, &form->Session(), 1, address, value), 0) << address;
        form->SetPolling(true);
    }

    float Param(int32_t address) {
        form->SetPolling(false);
        float value = -1.0f;
        EXPECT_GE(ReadParam(*form->Master, &form->Session(), 1, address, &value), 0) << address;
        form->SetPolling(true);
        return value;
    }

    // The requests after the first `from` that did not come from polling.
    std::vector<RecordedRequest> Foreground(size_t from = 0) const {
        std::vector<RecordedRequest> out;
        const auto record = sim.ReadRecord();
        for (size_t i = from; i < record.size(); ++i)
            if (!IsPolling(record[i])) out.push_back(record[i]);
        return out;
    }
    size_t RecordSize() const { return sim.ReadRecord().size(); }

    SimulatorProcess sim;
    Messages messages;
    std::unique_ptr<TMainForm> form;
    TCaliForm* cali = nullptr;
    TDuplicateForm* duplicate = nullptr;
    int32_t accessCode = 0;

  private:
    std::string settingsPath_;
};

}  // namespace tarvo::test::maint
