#pragma once
// TLineMonitorForm: "监听总线", listening to a line another master drives.
// It shows the exchanges heard in the transaction record's view (filters,
// statistics, CSV and pcapng export), the figures per slave and what the
// monitor is doing (searching the rate and parity, listening, the port
// gone, a converter's latency). Nothing here can send: the monitor's port
// has no way to write, and the form is modal over the main window, whose
// master has let go of the port. "返回主站工作" is the way back.
#include <QDialog>
#include <cstdint>
#include <memory>

#include "module/BusLine.h"
#include "session/WindowServices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tarvo {

class LineMonitor;
class SlaveFiguresTable;
class TransactionView;

class TLineMonitorForm : public QDialog {
    Q_OBJECT
  public:
    // How often the figures and the state are drawn again.
    static constexpr int kRefreshMs = 200;

    TLineMonitorForm(WindowServices services, QWidget* parent = nullptr);
    ~TLineMonitorForm() override;

    // Shows the form, modal, for `line`; listening starts with "开始监听".
    void Open(const BusLine& line);
    void StartBtnClick();
    void StopBtnClick();
    // Stops listening and closes the form: the main window's master work
    // may go on ("打开串口" connects again).
    void BackBtnClick();
    // Escape closes the form as "返回主站工作" does.
    void reject() override;
    // The state, the figures and what each slave is decoded by, now (also
    // run by the form's timer).
    void Refresh();

    LineMonitor& Monitor() const { return *monitor_; }

    // Controls, named as the objects are (objectName).
    QLabel* LineLabel;
    QCheckBox* FindLineChk;
    QLabel* CatalogueLabel;
    QComboBox* CatalogueBox;
    QPushButton* StartBtn;
    QPushButton* StopBtn;
    QPushButton* BackBtn;
    QLabel* StateLabel;
    TransactionView* Transactions;
    SlaveFiguresTable* Figures;

  signals:
    void BackToMasterWork();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QWidget* BuildBar();
    void RetranslateUi();
    void ShowState();
    void UpdateDecoders();
    void EnableButtons();

    WindowServices services_;
    std::unique_ptr<LineMonitor> monitor_;
    BusLine line_;
    QTimer* timer_;
    uint64_t decodersVersion_ = UINT64_MAX;
    size_t slavesDecoded_ = 0;
};

}  // namespace tarvo
