#pragma once
// BusController: the line's modules together. "搜索总线" beside the line's
// settings sweeps the line of the settings page (ScanBus, as an operation
// that "取消" ends) and lists each module as it is found on the tab "总线";
// the ticked modules are then read in turn on the session's one poller and
// shown as a table of modules x channels, with each module's state and
// figures from the master's record. "打开仪表" (or a double-click) makes one
// module the one in view, as connecting would, and polls only it;
// "返回总线" polls the bus again. The list can be exported as CSV. The line
// is taken from the earlier connection and handed back through signals the
// window wires to the connection.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "BusRow.h"
#include "modbus/RecordStats.h"
#include "module/BusLine.h"
#include "module/BusScan.h"
#include "session/WindowServices.h"

class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace tarvo {

class BusCommission;
class BusPage;
class LineSession;
struct BusModule;
struct MeasurementMessage;

class BusController : public QObject {
    Q_OBJECT
  public:
    // `readLine` gives the line of the settings page (none: the user was
    // told why); messages and dialogs open over `window`.
    BusController(LineSession& session, WindowServices services,
                  std::function<std::optional<BusLine>()> readLine, QWidget* window);

    // "搜索总线" and its address field, for the settings page's scan row.
    QWidget* BuildScanControls();
    // The tab's page.
    BusPage* BuildPage();
    // "返回总线", a child of `bar`, shown while a module of the bus is open.
    QPushButton* BuildBackButton(QWidget* bar);

    void ScanBusClick();
    // A module of the table made the one in view; `row` of the table.
    void OpenModule(int row);
    // The bus polled again after a module was open.
    void BackToBus();
    void ExportCsvClick();
    // A polling result: kept for its module's row, which shows it with the
    // rest of its round (at most every kValuesPeriodMs).
    void TakeMeasurement(const MeasurementMessage& message);
    // The list goes: the line was connected anew by hand or let go.
    void ForgetBus();
    // The line came back after its port or gateway went: the bus is polled
    // as before.
    void LineReturned();
    void RetranslateUi();

    // Controls, named as the objects are (objectName).
    QPushButton* ScanBusBtn = nullptr;
    QLineEdit* BusAddressEdit = nullptr;
    QPushButton* BackToBusBtn = nullptr;
    BusPage* Page = nullptr;
    BusCommission* Commission = nullptr;
    // The sweep's wait for a reply's first byte, ms; 0: the line's own
    // (FirstByteWindowMs). Tests on a loaded machine give more.
    int SweepFirstByteMs = 0;
    // Whether the bus is polled (the ticked modules in turn) rather than
    // one module open.
    bool PollingBus() const { return pollingBus_; }

  signals:
    // The sweep takes the line: the module connected before is let go.
    void SweepStarting();
    // The sweep found modules on `line`, which the session now holds.
    void LineFound(const tarvo::BusLine& line);
    // The sweep found none: the port is let go.
    void LineUnused();
    // A module of the table is to be the one in view.
    void OpenRequested(const tarvo::BusModule& module);

  private:
    void ListenThenSweep(const BusLine& line, const BusScanOptions& options);
    void Sweep(const BusLine& line, const BusScanOptions& options);
    void AddFind(const BusScanFind& find);
    void ShowNote();
    // Polls the ticked modules in turn; `identifyFirst` (the line came
    // back) has each identified again before its values count.
    void PollBus(bool identifyFirst = false);
    void ShowFigures();
    // The values taken are shown now, or once the last showing is
    // kValuesPeriodMs old.
    void ShowRound();
    void ShowTakenValues();
    void ShowMoved(int row);
    void EnableListButtons(bool enabled);
    void ShowModuleNote(int row, const QString& note, bool away);
    void ShowPage();
    void ShowBackButton();
    int RowOf(uint8_t slave) const;

    LineSession& session_;
    WindowServices services_;
    std::function<std::optional<BusLine>()> readLine_;
    QWidget* window_;
    QTimer* figuresTimer_;
    QTimer* valuesTimer_;        // shows the values taken since it last ran
    QElapsedTimer valuesShown_;  // since it last ran
    QElapsedTimer figuresShown_;
    // The record's statistics since the sweep began, per slave.
    RecordStats figures_;
    uint64_t figuresFrom_ = 1;           // the record's next entry to take
    std::vector<BusRowLive> live_;       // per row of the table
    std::vector<int> taken_;             // rows whose live_ changed since shown
    std::unique_ptr<BusPollPlan> plan_;  // of the round-robin now, if any
    // Plans the polling thread may still be using in the round under way;
    // kept for the session's life (one per "返回总线" or tick change).
    std::vector<std::unique_ptr<BusPollPlan>> retiredPlans_;
    std::vector<BusScanFind> others_;  // replies that were no module
    std::optional<BusScanSummary> summary_;
    double sweepSeconds_ = 0;
    bool pollingBus_ = false;
    bool opening_ = false;  // a module of the table is being opened
};

}  // namespace tarvo
