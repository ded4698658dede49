#pragma once
// TScanForm: what a module scan finds, listed as it is found. A module row
// shows address, rate, parity, stop bits, identity text and firmware, with a
// "使用" button that hands the row to the main window; an answer that is not
// this family's is listed as "其他设备" with the bytes it sent. Not modal, so
// the scan's progress and "取消" stay within reach meanwhile.
#include <QDialog>
#include <vector>

#include "module/ModuleScan.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TScanForm : public QDialog {
    Q_OBJECT
  public:
    enum Column { kAddress, kRate, kParity, kStopBits, kIdentity, kFirmware, kUse, kColumns };

    explicit TScanForm(QWidget* parent = nullptr);

    // Empties the list and shows that a scan runs; "使用" waits for its end.
    void BeginScan(const QString& text);
    void AddFind(const ScanFind& find);
    // The scan has ended; `text` sums it up. "使用" becomes available.
    void EndScan(const QString& text);

    int FindCount() const { return int(finds_.size()); }
    const ScanFind& Find(int row) const { return finds_[row]; }
    // Presses "使用" of `row` as the user would (when it is enabled).
    void UseRow(int row);

    QTableWidget* ResultGrid;
    QLabel* StateText;
    QPushButton* CloseBtn;

  signals:
    void UseRequested(const tarvo::ScanFind& find);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    QString OtherDeviceText(const ScanFind& find);
    std::vector<ScanFind> finds_;
    std::vector<QPushButton*> useButtons_;
    bool scanning_ = false;
};

}  // namespace tarvo
