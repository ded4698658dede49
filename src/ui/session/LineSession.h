#pragma once
// LineSession: the window's one line, which every part of the window works
// through. It owns the port and the master, the operation runner that runs
// module work off the window's thread, the polling thread and its
// hand-over, the line connected and the modules on it, one of them in view:
// the one the pages, files, maintenance and live values work on, whose
// catalogue index the catalogue functions answer for on the window's
// thread and in its operations. Nothing else keeps a copy of a module or
// the line: whoever needs them reads them here.
//
// Module work runs as an operation:
//   session.RunOperation([] { return tr("正在保存配置..."); },
//       [&session](IOperationContext& context) {
//           OperationAccess access(*session.Master, context);  // src/module work
//       },
//       [] { /* window's thread: show the result */ });
// Polling is paused (the cycle under way ended) on the worker before the
// work, and resumed on the window's thread before `finished`.
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "measurement/PollIdleEvent.h"
#include "measurement/ReadMeasurementThread.h"
#include "modbus/MasterSinks.h"
#include "module/BusLine.h"
#include "module/BusModule.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"

class QWidget;

namespace tarvo {

class ISerialPort;
class MasterSinkRelay;
class MeasurementPoster;
class OperationControls;
class OperationRunner;
class TModbusMaster;

class LineSession : public QObject, public ICaller {
    Q_OBJECT
  public:
    // `panel` and `log` show the master's status and frames (either may be
    // null); they must outlive the session.
    LineSession(std::unique_ptr<ISerialPort> port, IStatusPanel* panel, ILogSink* log,
                QObject* parent = nullptr);
    ~LineSession() override;

    // The port, the master and the polling thread, shared with the other
    // windows for the whole run.
    std::unique_ptr<ISerialPort> Comm1;
    std::unique_ptr<TModbusMaster> Master;
    tarvo::PollIdleEvent PollIdleEvent;
    std::unique_ptr<MeasurementPoster> MeasurementSink;
    std::unique_ptr<TReadMeasurementThread> ReadMeasurementThread;
    tarvo::PollSettings PollSettings;
    MasterSinkRelay* Sinks() const { return sinks_; }

    // The module in view: its identity, firmware, channels and decimals, its
    // slave address and its catalogue index. Before a connection the
    // channels count 0.
    BusModule& InView() { return *inView_; }
    const BusModule& InView() const { return *inView_; }
    ModuleInfo& Module() { return inView_->info; }
    const ModuleInfo& Module() const { return inView_->info; }
    // The modules a sweep of the line found, in the order found, each with
    // its own catalogue index; empty before a sweep and after a connection
    // made by hand. The one in view is a copy of one of them once opened.
    std::vector<BusModule>& Found() { return found_; }
    const std::vector<BusModule>& Found() const { return found_; }
    // The line connected; none while no module is connected.
    const std::optional<BusLine>& Line() const { return line_; }
    void SetLine(const BusLine& line) { line_ = line; }
    void ClearLine() { line_.reset(); }
    // The access code the module in view was unlocked with (its index's).
    int32_t AccessCode() const;

    // Operations (see the head of this file). The title is a phrase, made
    // again when the language changes while the operation runs.
    bool RunOperation(std::function<QString()> title, std::function<void(IOperationContext&)> work,
                      std::function<void()> finished = {});
    bool Busy() const;
    bool Cancelled() const;
    void Cancel();
    // Waits (processing events) until no operation runs; for closing and tests.
    bool WaitIdle(int timeoutMs = 30000);
    OperationRunner* Runner() const { return runner_; }
    // A control that starts an operation or touches the connection: it is
    // disabled while any operation runs and gets its own state back after.
    void AddOperationControl(QWidget* control);
    // Leaves `control` usable during the operation that starts next.
    void KeepUsableNext(QWidget* control);

    // Polling: starts the thread on the first call, reconfigures it after.
    void StartPolling(uint8_t slave, uint8_t valueCount);
    // Several modules read in turn, as `plan` (may be null; it must outlive
    // its use by the polling thread) says.
    void StartPolling(const std::vector<PollTarget>& targets, IPollPlan* plan = nullptr);
    // Resumes polling unless an operation runs or it is held; pausing waits
    // (bounded) for the cycle under way.
    void SetPolling(bool resume);
    // Held, polling stays paused across operations (a calibration point
    // from its set-up to its restore, a connection until it succeeded).
    void HoldPolling(bool hold) { holdPolling_ = hold; }
    bool PollingHeld() const { return holdPolling_; }
    bool PollingEnabled() const;
    // Drops the measurement results not yet handed to the window.
    void PurgeMeasurementMessages();
    // Ends polling and everything under way for good (the window closes).
    void Shutdown();

  signals:
    // A polling result, on the window's thread.
    void MeasurementArrived(const MeasurementMessage& message);
    // After a round's results, each told by MeasurementArrived.
    void RoundArrived();
    void BusyChanged(bool busy);

  protected:
    bool event(QEvent* event) override;

  private:
    MasterSinkRelay* sinks_;
    OperationRunner* runner_;
    OperationControls* controls_;
    std::optional<BusLine> line_;
    std::unique_ptr<BusModule> inView_;
    std::vector<BusModule> found_;
    bool holdPolling_ = false;
    uint64_t purges_ = 0;  // how many purges so far
};

}  // namespace tarvo
