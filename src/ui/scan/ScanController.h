#pragma once
// ScanController: finding the module ("搜索仪表", "搜索全部地址"). The scan
// runs as an operation on the port chosen on the settings page; what it
// finds is listed as it comes (TScanForm), and "使用" on a module's row asks
// for that module to be connected (UseRequested). The scan puts the port
// back as it found it: a module connected before is polled on its line again.
#include <QObject>
#include <functional>

#include "module/ModuleScan.h"

class QCheckBox;
class QLayout;
class QPushButton;
class QWidget;

namespace tarvo {

class LineSession;
class TScanForm;

class ScanController : public QObject {
    Q_OBJECT
  public:
    // `settings` gives the port, address and delay of the settings page.
    // The list of finds opens over `window`.
    ScanController(LineSession& session, std::function<ScanOptions()> settings, QWidget* window);

    // The row of the settings page: "搜索仪表" and "搜索全部地址".
    QLayout* BuildRow();
    void ScanBtnClick();
    // The row's texts in the language in force.
    void RetranslateUi();

    // Controls, named as the objects are (objectName).
    QPushButton* ScanBtn = nullptr;
    QCheckBox* ScanAllChk = nullptr;
    TScanForm* ScanForm = nullptr;
    // Waited beyond a scan probe's reply time (tests on a loaded machine
    // give more).
    int ScanMarginMs = kScanMarginMs;

  signals:
    // "使用" on a module found.
    void UseRequested(const tarvo::ScanFind& find);

  private:
    void ShowForm();
    void RunScan(const ScanOptions& options);

    LineSession& session_;
    std::function<ScanOptions()> settings_;
    QWidget* window_;
};

}  // namespace tarvo
