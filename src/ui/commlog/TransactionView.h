#pragma once
// The transaction view of the communication log window: a table of every
// transaction the master records (decoded with the module's catalogue),
// with filters, the hex of the selected row, the session's statistics and
// export as CSV or pcapng. It takes new entries from the record on a timer
// of its own; the newest row is at the bottom and followed unless the user
// scrolled up.
#include <QWidget>
#include <memory>
#include <vector>

#include "modbus/TransactionRecord.h"
#include "session/WindowServices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace tarvo {

class TransactionDecoder;
class TransactionModel;
class TransactionRing;

class TransactionView : public QWidget {
    Q_OBJECT
  public:
    // How often new entries are taken from the record; out of sight (on a
    // tab not shown) less often, since nobody watches the rows come.
    static constexpr int kPollMs = 100;
    static constexpr int kHiddenPollMs = 500;

    TransactionView(const TransactionRing& ring, WindowServices services,
                    QWidget* parent = nullptr);

    // Takes what the record has new (also run by the view's timer).
    void TakeNew();
    void SetDecoder(std::shared_ptr<const TransactionDecoder> decoder);
    void SetSlaveDecoder(uint8_t slave, std::shared_ptr<const TransactionDecoder> decoder);
    void ExportCsvBtnClick();
    void ExportCaptureBtnClick();
    TransactionModel* Model() const { return model_; }

    // Controls, named as the objects are (objectName).
    QCheckBox* ErrorsOnlyChk;
    QComboBox* FunctionBox;
    QCheckBox* PollingChk;
    QLineEdit* NameFilterEdit;
    QTableView* Table;
    QPlainTextEdit* HexView;
    QLabel* StatsLabel;
    QCheckBox* ShownOnlyChk;
    QPushButton* ExportCsvBtn;
    QPushButton* ExportCaptureBtn;

  signals:
    // A port was opened on a USB converter whose latency timer is above
    // 1 ms: said once, in the log.
    void LatencyNote(const QString& text);

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void RetranslateUi();
    QWidget* BuildFilterBar();
    QWidget* BuildExportBar();
    void ApplyFilter();
    void ShowSelectedHex();
    void ShowStats();
    void ShowStatsIfDue();
    void Export(bool capture);
    void NoteLatency(const std::vector<TransactionRecord>& records);

    const TransactionRing& ring_;
    WindowServices services_;
    TransactionModel* model_;
    QTimer* timer_;
    uint64_t next_ = 1;
    bool latencyTold_ = false;
    qint64 statsShownAt_ = 0;
    bool statsStale_ = false;  // entries taken since the figures were shown
};

}  // namespace tarvo
