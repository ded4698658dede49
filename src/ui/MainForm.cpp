#include "MainForm.h"

#include <sys/resource.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "commlog/CommInfoForm.h"
#include "session/MasterSinkRelay.h"
#include "measurement/RecordingPanel.h"
#include "SettingsLocation.h"
#include "WindowBasics.h"
#include "modbus/ModbusMaster.h"
#include "serial/PosixSerialPort.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/LogView.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/QtFileDialogs.h"
#include "toolkit/QtMessages.h"
#include "toolkit/StatusPanel.h"
#include "toolkit/ToggleSwitch.h"

namespace tarvo {
namespace {

constexpr uint32_t kBaudRateTable[] = {9600, 19200, 38400, 57600, 115200, 230400, 336000, 500000};
constexpr int kDefaultRateIndex = 1;  // 19200, the module's own default rate
const char kSettingsWarning[] = "请以管理员方式运行此软件，否则无法保存设置！";

bool ParseInt(const std::string& text, long long* value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, *value);
    return ec == std::errc() && ptr == last && first != last;
}

bool ParseBool(const std::string& text, bool* value) {
    QString t = QString::fromStdString(text).trimmed().toLower();
    if (t == "true" || t == "1") return *value = true, true;
    if (t == "false" || t == "0") return *value = false, true;
    return false;
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

TMainForm::TMainForm(MainFormOptions options, QWidget* parent)
    : QWidget(parent),
      session_(std::make_unique<ModuleSession>(
          options.makePort ? options.makePort() : std::make_unique<PosixSerialPort>(), nullptr,
          nullptr)),
      Comm1(session_->Comm1),
      Master(session_->Master),
      PollIdleEvent(session_->PollIdleEvent),
      MeasurementSink(session_->MeasurementSink),
      ReadMeasurementThread(session_->ReadMeasurementThread),
      PollSettings(session_->PollSettings),
      services_{options.messages ? options.messages : &DefaultMessages(),
                options.fileDialogs ? options.fileDialogs : &DefaultFileDialogs(), options.clock,
                options.runDialog},
      settingsPath_(options.settingsPath.empty() ? DefaultSettingsPath() : options.settingsPath),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("MainForm"));
    BuildControls();
    FillMeasurementRowTexts(8);
    for (int i = 8; i < kMeasurementRowCapacity; ++i) session_->Module.decimals[i] = 1;

    CommInfoFrm =
        new TCommInfoFrm(services_.messages, services_.fileDialogs, services_.clock, this);
    CommInfoFrm->SetCloseHandler([this] { ShowCommInfoChk->setChecked(false); });

    session_->Sinks()->SetPanel(StatePanel);
    session_->Sinks()->SetLogTarget(CommInfoFrm->RichEdit1);
    connect(session_.get(), &ModuleSession::MeasurementArrived, this,
            &TMainForm::OnMeasurementMessage);
    SetUpOperations();
    SetUpConfigButtons();

    PageControl0->setCurrentIndex(1);
    RegisterSettings();
    InstallWindowBasics(this);
}

TMainForm::~TMainForm() {
    // An operation still running ends (cancelled), and the polling thread,
    // before the windows it reports to go.
    session_.reset();
}

void TMainForm::SetWindows(const MainFormWindows& windows) {
    windows_ = windows;
}

void TMainForm::FormShow() {
    PurgeMeasurementMessages();
    RaisePriority();
    _OpenCommBtn->setFocus();
    SetPasswordBtn->setEnabled(false);
    DuplicateBtn->setEnabled(false);
    EnableConfigButtons(false);
    CommInfoFrm->RichEdit1->ClearLines();

    bpsSel->clear();
    for (uint32_t rate : kBaudRateTable) bpsSel->addItem(QString::number(rate));
    // Filling selects the first rate; only a stored index or the fall-back
    // below may choose one.
    bpsSel->setCurrentIndex(-1);

    MeasurementGrid->setRowCount(14);
    auto header = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setBackground(QColor(236, 236, 236));
        item->setTextAlignment(Qt::AlignCenter);
        return item;
    };
    MeasurementGrid->setItem(0, 0, header(QStringLiteral("测量通道")));
    MeasurementGrid->setItem(0, 1, header(QStringLiteral("测量值")));
    for (int i = 0; i < kMeasurementRowCapacity; ++i)
        MeasurementGrid->setItem(i + 1, 0,
                                 header(QString::fromUtf8(MeasurementRowTexts[i].data())));

    if (!LoadSettings()) services_.messages->Warning(this, QString::fromUtf8(kSettingsWarning));
    if (bpsSel->currentIndex() < 0) bpsSel->setCurrentIndex(kDefaultRateIndex);
}

void TMainForm::FormClose() {
    session_->Shutdown();
    Recording->Disconnected();
    QCoreApplication::processEvents();
    if (!SaveSettings()) services_.messages->Warning(this, QString::fromUtf8(kSettingsWarning));
    PurgeMeasurementMessages();
    // An orderly end of the polling thread, so the process never waits on it.
    if (ReadMeasurementThread) ReadMeasurementThread->Terminate();
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TMainForm::RaisePriority() {
    // Above normal: a slightly lower nice value. Only permitted with the right
    // to raise priority; without it the tool runs at normal priority. Threads
    // created later (the polling thread) inherit the value.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) (void)setpriority(PRIO_PROCESS, 0, std::max(current - 5, -20));
}

void TMainForm::RegisterSettings() {
    settingsStore_ = std::make_unique<PropertyStore>("-1");
    auto& s = *settingsStore_;
    auto intSetter = [](auto apply) {
        return [apply](const std::string& text) {
            long long v = 0;
            if (!ParseInt(text, &v)) return false;
            return apply(v);
        };
    };
    auto boolSetter = [](auto apply) {
        return [apply](const std::string& text) {
            bool v = false;
            if (!ParseBool(text, &v)) return false;
            apply(v);
            return true;
        };
    };
    s.Add(
        "bpsSel.ItemIndex", [this] { return std::to_string(bpsSel->currentIndex()); },
        intSetter([this](long long v) {
            // An index that selects nothing leaves no selection.
            bpsSel->setCurrentIndex(v >= 0 && v < bpsSel->count() ? int(v) : -1);
            return true;
        }));
    s.Add(
        "Stop.Text", [this] { return Stop->text().toStdString(); },
        [this](const std::string& text) {
            // Typing is held to the field's validator; a stored text must
            // pass it too, or letters and NULs would reach the next
            // connection and be written back on every save.
            QString value = QString::fromStdString(text);
            int position = 0;
            if (Stop->validator() &&
                Stop->validator()->validate(value, position) != QValidator::Acceptable)
                return false;
            Stop->setText(value);
            return true;
        });
    s.Add(
        "Parity.ItemIndex",
        [this] {
            return std::to_string(Parity->findText(Parity->currentText(), Qt::MatchExactly));
        },
        intSetter([this](long long v) {
            Parity->setCurrentIndex(v >= 0 && v < Parity->count() ? int(v) : -1);
            return true;
        }));
    auto valueKey = [&](const char* key, CrossEdit* edit) {
        s.Add(
            key, [edit] { return std::to_string(edit->Value()); }, intSetter([edit](long long v) {
                edit->SetValue(int(std::clamp<long long>(v, edit->Minimum(), edit->Maximum())));
                return true;
            }));
    };
    valueKey("Addr.Value", Addr);
    valueKey("TimeOut.Value", TimeOut);
    s.Add(
        "QLINKFChkBox.Checked", [this] { return BoolText(QLINKFChkBox->isChecked()); },
        boolSetter([this](bool v) { QLINKFChkBox->setChecked(v); }));
    // Only the switch follows the stored state; the log window stays hidden
    // until the switch's handler runs.
    s.Add(
        "ShowCommInfoChk.Checked", [this] { return BoolText(ShowCommInfoChk->isChecked()); },
        boolSetter([this](bool v) { ShowCommInfoChk->setChecked(v); }));
    s.Add(
        "Comm1.ComPortNo", [this] { return std::to_string(nrDeviceBox1->PortNumber()); },
        intSetter([this](long long v) {
            if (v < 1 || v > 255) return false;
            nrDeviceBox1->SetPortNumber(int(v));
            return true;
        }));
}

bool TMainForm::LoadSettings() {
    std::string error;
    if (settingsStore_->Load(settingsPath_, &error)) return true;
    std::fprintf(stderr, "tarvo-max: settings not loaded: %s\n", error.c_str());
    return false;
}

bool TMainForm::SaveSettings() {
    std::error_code ec;
    const auto folder = std::filesystem::path(settingsPath_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::string error;
    if (settingsStore_->Save(settingsPath_, &error)) return true;
    std::fprintf(stderr, "tarvo-max: settings not saved: %s\n", error.c_str());
    return false;
}

void TMainForm::ShowCommInfoChkClick() {
    if (ShowCommInfoChk->isChecked()) {
        CommInfoFrm->show();
        if (CommInfoFrm->SavedLeft != 0 && CommInfoFrm->SavedTop != 0)
            CommInfoFrm->move(CommInfoFrm->SavedLeft, CommInfoFrm->SavedTop);
    } else {
        CommInfoFrm->SavedTop = CommInfoFrm->y();
        CommInfoFrm->SavedLeft = CommInfoFrm->x();
        CommInfoFrm->hide();
    }
}

void TMainForm::LogPortError(const std::string& reason) {
    if (reason.empty()) return;
    CommInfoFrm->RichEdit1->AppendLine(reason, kRed);
}

}  // namespace tarvo
