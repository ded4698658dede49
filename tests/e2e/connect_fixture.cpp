/*
 * Runs the main window against a simulator process for end-to-end tests. SetUp points the window's
 * options at test hooks: a message recorder, a settings file in the temporary folder, a dialog
 * runner that answers password forms, and a calibration recorder. Start launches the simulator,
 * builds and shows the window, and sets the connection page to reach the simulator's port;
 * Connect, Unlock and ShowPage then each wait for the window to be idle. The simulator's request
 * record is read back through Foreground, which leaves out the function-4 requests, while Pump and
 * PumpUntil drive the event loop for a time or until a condition holds.
 */
#include "connect_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <iostream>

#include "ui/commlog/CommInfoForm.h"
#include "ui/pages/ParamPage.h"
#include "ui/pages/PasswordForm.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/LogView.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {

// Tests compare the window's messages with these texts exactly.
const char kReadError[] = "读取仪表参数时发生错误\n请检查仪表工作状态或通讯参数是否正确";
const char kModelError[] = "仪表型号与本软件不匹配";
const char kPortError[] = "此串口无法打开！可能是已经在其它软件中打开。";

void ConnectedWindow::SetUp() {
    // A widget can only be created once the application object exists, so this comes first.
    EnsureApplication();
    options.messages = &messages;
    options.settingsPath = dir.File("tarvo-max.ini");
    // Every dialog run is counted. A password form gets code_ when confirm_ is set; every other
    // case is rejected, and derived fixtures chain this hook for their own dialogs.
    options.runDialog = [this](QDialog* dialog) {
        ++dialogRuns;
        auto* password = qobject_cast<TPasswordForm*>(dialog);
        if (!password || !confirm_) return int(QDialog::Rejected);
        password->CrossEdit1->setText(QString::number(code_));
        return int(QDialog::Accepted);
    };
    options.calibrateParam = [this](uint16_t address, uint16_t adAddress, const QString& name,
                                    const QString& caption, uint8_t decimals) {
        calibrations.push_back({address, adAddress, name, caption, decimals});
        // Polling is turned back on after each calibration is recorded.
        form->SetPolling(true);
    };
}

void ConnectedWindow::TearDown() {
    // The window is closed and destroyed before the simulator stops.
    if (form) form->close();
    form.reset();
    sim.Stop();
}

void ConnectedWindow::Start(const std::vector<std::string>& simArguments, int retries) {
    std::string error;
    ASSERT_TRUE(sim.Start(simArguments, &error)) << error;
    sim.ExportConfigHome();
    form = std::make_unique<TMainForm>(options);
    // Only the password form is given. The other window slots stay null.
    form->SetWindows({nullptr, new TPasswordForm(form.get(), &messages), nullptr, nullptr});
    form->show();
    // The messages raised while the window was being built are cleared, so tests count only their
    // own.
    messages.calls.clear();
    form->Connection().nrDeviceBox1->Refresh();
    form->Connection().nrDeviceBox1->SetPortNumber(SimulatorProcess::kPortNumber);
    form->Connection().bpsSel->setCurrentIndex(1);
    form->Connection().Parity->setCurrentIndex(1);
    form->Connection().TimeOut->SetValue(1000);
    form->Connection().CommRetryTimesEdit->SetValue(retries);
    form->Connection().CommDelayBeforeSendEdit->SetValue(0);
}

void ConnectedWindow::ChooseGateway(LinkKind kind, const QString& host, int port) {
    auto& c = form->Connection();
    c.LinkKindSel->setCurrentIndex(int(kind));  // listed in the order of LinkKind
    c.GatewayHostEdit->setText(host);
    c.GatewayPortEdit->setText(QString::number(port));
    c.GatewayRateSel->setCurrentIndex(1);  // 19200
}

// Success is measured by the polling thread existing and having polling enabled, not by the
// absence of a message.
bool ConnectedWindow::Connect() {
    form->Connection()._OpenCommBtn->click();
    // Connecting runs off the window's thread; its end is waited for.
    EXPECT_TRUE(form->WaitIdle());
    const bool polling =
        form->ReadMeasurementThread && form->ReadMeasurementThread->PollingEnabled();
    // A failed connection says why (the window's message and the log), so a
    // failure on a loaded machine can be told from a fault.
    if (!polling) {
        for (const auto& call : messages.calls)
            std::cerr << "message: " << call.text.toStdString() << '\n';
        std::cerr << "log: " << form->CommLog().CommInfoFrm->RichEdit1->toPlainText().toStdString()
                  << '\n';
    }
    return polling;
}

void ConnectedWindow::Unlock(int32_t code, bool confirm) {
    // The hook reads code_ and confirm_ when the password form runs, so both must be set before
    // the click. With confirm false the form is rejected.
    code_ = code;
    confirm_ = confirm;
    form->Pages().SetPasswordBtn->click();
    EXPECT_TRUE(form->WaitIdle());  // the fill of the first page
}

// from is an index into the record, usually a RecordSize mark taken earlier. Requests with
// function code 4 are left out.
std::vector<RecordedRequest> ConnectedWindow::Foreground(size_t from) const {
    std::vector<RecordedRequest> out;
    const auto record = sim.ReadRecord();
    for (size_t i = from; i < record.size(); ++i)
        if (record[i].fn != 4) out.push_back(record[i]);
    return out;
}

QStringList ConnectedWindow::PageNames() const {
    QStringList names;
    for (int i = 0; i < form->Pages().PageControl1->count(); ++i)
        names << form->Pages().PageControl1->tabText(i);
    return names;
}

// Returns nullptr when no tab carries the name.
TParamPage* ConnectedWindow::Page(const QString& name) const {
    for (int i = 0; i < form->Pages().PageControl1->count(); ++i)
        if (form->Pages().PageControl1->tabText(i) == name)
            return qobject_cast<TParamPage*>(form->Pages().PageControl1->widget(i));
    return nullptr;
}

ParamGrid* ConnectedWindow::ShowPage(const QString& name) {
    TParamPage* page = Page(name);
    if (!page) return nullptr;
    // setCurrentWidget on the page already shown would not signal a change, so PageControl1Change
    // is called directly to fill it again.
    if (form->Pages().PageControl1->currentWidget() == page)
        form->PageControl1Change();
    else
        form->Pages().PageControl1->setCurrentWidget(page);
    EXPECT_TRUE(form->WaitIdle());
    return page->Grid();
}

int ConnectedWindow::RowOfRegister(const ParamGrid& grid, int reg) {
    // Row 0 is skipped and column 1 is matched against the register number; the result is -1 when
    // no row matches.
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.CellText(1, r) == QString::number(reg)) return r;
    return -1;
}

QString ConnectedWindow::MeasurementCell(int row, int col) const {
    const QTableWidgetItem* item = form->Measurement().MeasurementGrid->item(row, col);
    return item ? item->text() : QString();
}

void ConnectedWindow::Pump(int ms) {
    QDeadlineTimer deadline(ms);
    // At least one pass is made even when ms is 0. The 5 ms sleep happens only when a positive
    // time is given.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (ms > 0) QThread::msleep(5);
    } while (!deadline.hasExpired());
}

bool ConnectedWindow::PumpUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) Pump(20);
    // done is checked once more after the deadline, so a condition met during the last pump still
    // counts.
    return done();
}

}  // namespace tarvo::test
