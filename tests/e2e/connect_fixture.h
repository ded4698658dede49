#pragma once
// The main window on the real serial code, talking to the simulated module on
// its pty: a scratch settings file, recording message dialogs, an answered
// password dialog and a recorded calibration hand-over. The simulator's
// request record is the oracle.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/BusLine.h"
#include "support/SimulatorProcess.h"
#include "ui/GuiTestSupport.h"
#include "ui/MainForm.h"
#include "ui/session/MeasurementPoster.h"

namespace tarvo {
class ParamGrid;
class TParamPage;
}  // namespace tarvo

namespace tarvo::test {

extern const char kReadError[];
extern const char kModelError[];
extern const char kPortError[];

struct CalibrationCall {
    uint16_t address = 0;
    uint16_t adAddress = 0;
    QString pointName;
    QString caption;
    uint8_t decimals = 0;
};

class ConnectedWindow : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator and creates and shows the window set to its port,
    // 19200 bps, even parity, time-out 1000 ms and `retries` retries.
    void Start(const std::vector<std::string>& simArguments, int retries = 0);
    // Sets the settings page to a gateway of `kind` at `host`:`port`, its
    // line at 19200.
    void ChooseGateway(LinkKind kind, const QString& host, int port);
    // Presses "打开串口"; true when polling runs afterwards.
    bool Connect();
    // Presses "输入密码并读取参数" and confirms `code` (or cancels).
    void Unlock(int32_t code, bool confirm = true);

    // Requests of the foreground: live-value reads of the polling thread left out.
    std::vector<RecordedRequest> Foreground(size_t from = 0) const;
    size_t RecordSize() const { return sim.ReadRecord().size(); }

    QStringList PageNames() const;
    TParamPage* Page(const QString& name) const;
    // Makes the named page current (which reads it) and gives its grid.
    ParamGrid* ShowPage(const QString& name);
    // The grid row whose column 1 holds `reg`; -1 when none.
    static int RowOfRegister(const ParamGrid& grid, int reg);
    QString MeasurementCell(int row, int col) const;
    // Lets queued events run for `ms` milliseconds.
    static void Pump(int ms = 0);
    // Processes events until `done` holds or `ms` passed; whether it held.
    static bool PumpUntil(const std::function<bool()>& done, int ms);

    SimulatorProcess sim;
    ScratchFolder dir;
    RecordingMessages messages;
    MainFormOptions options;
    std::unique_ptr<TMainForm> form;
    int dialogRuns = 0;
    std::vector<CalibrationCall> calibrations;

  private:
    int32_t code_ = 0;
    bool confirm_ = true;
};

}  // namespace tarvo::test
