#include "BusController.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "BusCommission.h"
#include "BusPage.h"
#include "files/WholeFile.h"
#include "measurement/ReadMeasurementThread.h"
#include "modbus/ModbusMaster.h"
#include "module/BusList.h"
#include "module/LineMaster.h"
#include "module/ModuleScan.h"
#include "module/OtherMaster.h"
#include "session/FileChooser.h"
#include "session/LineSession.h"
#include "texts/BusTexts.h"
#include "texts/FailureTexts.h"
#include "texts/LinkTexts.h"
#include "toolkit/IMessages.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

// The record's figures are read on the window's thread this often, ms,
// with the first round's values after that: one repaint instead of two.
// Their timer shows them when no round comes that soon (an operation holds
// the polling).
constexpr int kFiguresPeriodMs = 1000;
constexpr int kFiguresWithoutRoundMs = 1500;
// Values taken from polling reach the tables at most this often, ms (the
// single module's grid refreshes as often). A round's values come together
// and are shown as soon as the round is taken, unless the last showing was
// sooner than this (short rounds of a fast line): then they wait for it.
constexpr int kValuesPeriodMs = 100;
// Replies that were no module, said one by one under the table; more are
// counted.
constexpr size_t kOthersShown = 6;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

BusController::BusController(LineSession& session, WindowServices services,
                             std::function<std::optional<BusLine>()> readLine, QWidget* window)
    : QObject(window),
      session_(session),
      services_(std::move(services)),
      readLine_(std::move(readLine)),
      window_(window),
      figuresTimer_(new QTimer(this)),
      valuesTimer_(new QTimer(this)) {
    figuresTimer_->setInterval(kFiguresWithoutRoundMs);
    connect(figuresTimer_, &QTimer::timeout, this, &BusController::ShowFigures);
    valuesTimer_->setSingleShot(true);
    connect(valuesTimer_, &QTimer::timeout, this, &BusController::ShowTakenValues);
    connect(&session_, &LineSession::MeasurementArrived, this, &BusController::TakeMeasurement);
    connect(&session_, &LineSession::RoundArrived, this, &BusController::ShowRound);
}

QWidget* BusController::BuildScanControls() {
    auto* box = new QWidget;
    ScanBusBtn = Named(new QPushButton(box), "ScanBusBtn");
    BusAddressEdit = Named(new QLineEdit(box), "BusAddressEdit");
    BusAddressEdit->setMaximumWidth(110);
    connect(ScanBusBtn, &QPushButton::clicked, this, &BusController::ScanBusClick);
    session_.AddOperationControl(ScanBusBtn);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ScanBusBtn);
    row->addWidget(BusAddressEdit);
    RetranslateUi();
    return box;
}

BusPage* BusController::BuildPage() {
    Page = new BusPage;
    connect(Page, &BusPage::OpenRequested, this, &BusController::OpenModule);
    connect(Page, &BusPage::TicksChanged, this, [this] {
        if (pollingBus_) PollBus();
    });
    connect(Page->ExportBtn, &QPushButton::clicked, this, &BusController::ExportCsvClick);
    Commission = new BusCommission(session_, services_, Page, window_);
    connect(Page->AssignBtn, &QPushButton::clicked, Commission, &BusCommission::AssignClick);
    connect(Page->ApplyBtn, &QPushButton::clicked, Commission, &BusCommission::ApplyClick);
    connect(Page->CheckBtn, &QPushButton::clicked, Commission, &BusCommission::CheckClick);
    connect(Commission, &BusCommission::ModuleMoved, this, &BusController::ShowMoved);
    connect(Commission, &BusCommission::ModuleNoted, this, &BusController::ShowModuleNote);
    for (QPushButton* b : {Page->OpenBtn, Page->AssignBtn, Page->ApplyBtn, Page->CheckBtn})
        session_.AddOperationControl(b);
    EnableListButtons(false);
    return Page;
}

QPushButton* BusController::BuildBackButton(QWidget* bar) {
    BackToBusBtn = Named(new QPushButton(bar), "BackToBusBtn");
    connect(BackToBusBtn, &QPushButton::clicked, this, &BusController::BackToBus);
    session_.AddOperationControl(BackToBusBtn);
    BackToBusBtn->hide();
    RetranslateUi();
    return BackToBusBtn;
}

void BusController::RetranslateUi() {
    if (ScanBusBtn) {
        ScanBusBtn->setText(tr("搜索总线"));
        BusAddressEdit->setPlaceholderText(tr("1-247"));
        BusAddressEdit->setToolTip(tr("搜索的地址，如 1-8,12；空着为全部 1-247"));
    }
    if (BackToBusBtn) BackToBusBtn->setText(tr("返回总线"));
    if (Page) {
        Page->RetranslateUi();
        for (int r = 0; r < int(live_.size()); ++r)
            Page->ShowLive(r, live_[r], session_.Found()[r].info.channelCount);
        ShowNote();
    }
}

void BusController::ScanBusClick() {
    if (session_.Busy()) return;
    BusScanOptions options;
    options.firstByteMs = SweepFirstByteMs;
    const std::string list = BusAddressEdit->text().trimmed().toStdString();
    std::string bad;
    if (!list.empty() && !ParseAddressList(list, &options.addresses, &bad)) {
        services_.messages->Error(
            window_, tr("地址“%1”有误：地址为1-247，每个只写一次，如 1-8,12").arg(Q(bad)));
        return;
    }
    const std::optional<BusLine> line = readLine_();
    if (!line) return;
    // The sweep takes the line: the module connected before is let go
    // (its polling ends, its pages go) rather than left connected to a
    // port reopened under it.
    emit SweepStarting();
    ForgetBus();
    // What came before (another connection, an earlier sweep) is not this
    // table's.
    figures_.Clear();
    figuresFrom_ = session_.Master->Record().NextSequence();
    ShowPage();

    ListenThenSweep(*line, options);
}

// Before its first request on the line the tool listens: frames of another
// master (a PLC left connected) would collide with the sweep's requests, so
// the user is asked first.
void BusController::ListenThenSweep(const BusLine& line, const BusScanOptions& options) {
    TModbusMaster* master = session_.Master.get();
    ISerialPort* port = session_.Comm1.get();
    auto heard = std::make_shared<LineHeard>();
    auto heardAs = std::make_shared<int32_t>(kLineQuiet);
    auto portError = std::make_shared<std::optional<std::string>>();
    const bool started = session_.RunOperation(
        [] { return tr("正在搜索总线..."); },
        [master, port, line, heard, heardAs, portError](IOperationContext&) {
            if (OpenBusLine(*master, line) < 0) {
                *portError = master->LastPortError();
                return;
            }
            *heardAs = ListenForOtherMaster(*port, kListenBeforeFirstRequestMs, heard.get());
        },
        [this, line, options, heard, heardAs, portError] {
            session_.HoldPolling(false);
            if (*portError) {
                const std::string text = LinkOpenFailureText(line, **portError);
                if (!text.empty()) services_.messages->Error(window_, Q(text));
                return;
            }
            if (*heardAs == kLineOtherMaster || *heardAs == kLineNoise) {
                QMessageBox box(
                    QMessageBox::Question, tr("搜索总线"),
                    Q(OtherMasterSentence(*heardAs, *heard, kListenBeforeFirstRequestMs)) +
                        tr("\n\n仍要搜索总线吗？"),
                    QMessageBox::Yes | QMessageBox::No, window_);
                box.setDefaultButton(QMessageBox::No);
                if (services_.RunDialog(&box) != QMessageBox::Yes) {
                    emit LineUnused();
                    return;
                }
            }
            Sweep(line, options);
        });
    if (started) session_.HoldPolling(true);
}

void BusController::Sweep(const BusLine& lineIn, const BusScanOptions& options) {
    const std::optional<BusLine> line = lineIn;
    TModbusMaster* master = session_.Master.get();
    ICaller* caller = &session_;
    auto summary = std::make_shared<BusScanSummary>();
    auto portError = std::make_shared<std::optional<std::string>>();
    auto seconds = std::make_shared<double>(0);
    const bool started = session_.RunOperation(
        [] { return tr("正在搜索总线..."); },
        [this, master, caller, line = *line, options, summary, portError,
         seconds](IOperationContext& context) {
            if (OpenBusLine(*master, line) < 0) {
                *portError = master->LastPortError();
                return;
            }
            QElapsedTimer clock;
            clock.start();
            // Each find goes to the window's thread as it comes: its row
            // appears while the sweep goes on.
            *summary =
                ScanBus(*master, caller, line, options, context, [this](const BusScanFind& find) {
                    QMetaObject::invokeMethod(
                        this, [this, find] { AddFind(find); }, Qt::QueuedConnection);
                });
            *seconds = clock.elapsed() / 1000.0;
        },
        [this, line = *line, summary, portError, seconds] {
            session_.HoldPolling(false);
            if (*portError) {
                const std::string text = LinkOpenFailureText(line, **portError);
                if (!text.empty()) services_.messages->Error(window_, Q(text));
                return;
            }
            summary_ = *summary;
            sweepSeconds_ = *seconds;
            if (session_.Found().empty()) {
                emit LineUnused();
            } else {
                emit LineFound(line);
                PollBus();
            }
            ShowNote();
        });
    // Nothing is polled until the sweep has ended and found modules.
    if (started) session_.HoldPolling(true);
}

void BusController::AddFind(const BusScanFind& find) {
    if (!find.module) {
        others_.push_back(find);
        ShowNote();
        return;
    }
    session_.Found().push_back(find.found);
    live_.emplace_back();
    Page->AddModule(find.found);
    EnableListButtons(true);
}

void BusController::ShowNote() {
    if (!Page) return;
    QStringList lines;
    for (size_t i = 0; i < others_.size() && i < kOthersShown; ++i)
        lines << Q(BusOtherSentence(others_[i]));
    if (others_.size() > kOthersShown)
        lines << tr("另有%1个地址的应答不是仪表的").arg(others_.size() - kOthersShown);
    if (summary_) {
        QString text = Q(BusSummarySentence(summary_->modules, summary_->probes, sweepSeconds_));
        if (summary_->result == kScanCancelled) text = tr("搜索已取消：") + text;
        lines << text;
    }
    if (StraddlesCatalogues(session_.Found())) lines << Q(StraddleSentence());
    Page->NoteLabel->setText(lines.join(QLatin1Char('\n')));
}

void BusController::PollBus(bool identifyFirst) {
    pollingBus_ = true;
    std::vector<PollTarget> targets;
    std::vector<const BusModule*> polled;
    const std::vector<BusModule>& found = session_.Found();
    for (int r = 0; r < int(found.size()); ++r) {
        if (!Page->Ticked(r)) continue;
        targets.push_back({found[r].info.slave, uint8_t(found[r].info.channelCount + 2)});
        polled.push_back(&found[r]);
    }
    Page->ListPolled(polled);
    for (const BusModule* m : polled) Page->ShowValues(*m, live_[RowOf(m->info.slave)]);
    // A silent, replaced or doubled module costs the others next to
    // nothing: the plan probes it now and then with a short window. The
    // polling thread may still hold the plan before: it is kept.
    std::vector<BusPollEntry> entries;
    for (const BusModule* m : polled) {
        BusPollEntry entry;
        entry.module = m->info;
        entries.push_back(entry);
    }
    if (plan_) retiredPlans_.push_back(std::move(plan_));
    if (session_.Line()) plan_ = std::make_unique<BusPollPlan>(*session_.Line(), entries);
    // Behind a line that was gone another module may answer now.
    if (plan_ && identifyFirst) plan_->LineLost();
    session_.StartPolling(targets, plan_.get());
    session_.SetPolling(true);
    figuresTimer_->start();
    figuresShown_.start();
    ShowBackButton();
}

void BusController::OpenModule(int row) {
    if (session_.Busy() || row < 0 || row >= int(session_.Found().size())) return;
    std::vector<BusModule>& found = session_.Found();
    // What was learnt of the module open before (the access code it was
    // unlocked with, its rows' states) stays with it in the list.
    const BusModule& before = session_.InView();
    for (BusModule& m : found)
        if (before.info.channelCount != 0 && SameModule(m.info, before.info)) m = before;
    opening_ = true;
    emit OpenRequested(found[row]);
    opening_ = false;
    pollingBus_ = false;
    const ModuleInfo& info = session_.Module();
    session_.StartPolling(info.slave, uint8_t(info.channelCount + 2));
    session_.SetPolling(true);
    Page->ListPolled({&found[row]});
    ShowBackButton();
}

void BusController::BackToBus() {
    if (session_.Busy() || session_.Found().empty()) return;
    PollBus();
    ShowPage();
}

void BusController::ExportCsvClick() {
    const QString path =
        services_.files->SaveFileName(window_, FileKind::Csv, QStringLiteral("bus.csv"));
    if (path.isEmpty()) return;
    FileFailure failure;
    if (!WriteWholeFile(path, QByteArray::fromStdString(BusListCsv(session_.Found())), &failure))
        services_.messages->Error(window_,
                                  tr("无法保存文件 %1：%2").arg(path, Q(FileFailureText(failure))));
}

void BusController::TakeMeasurement(const MeasurementMessage& message) {
    if (!session_.PollingEnabled()) return;
    const int row = RowOf(message.slave);
    if (row < 0) return;
    BusRowLive& live = live_[row];
    // The plan keeps the module's state: silent since when, replaced, two
    // modules at its address.
    if (plan_) plan_->EntryOf(message.slave, &live.plan);
    live.valid = message.asked && message.valid != 0;
    // A module left out of the round (silent, probed now and then) keeps
    // its last values, shown as not current.
    if (message.asked) live.values = message.values;
    if (std::find(taken_.begin(), taken_.end(), row) == taken_.end()) taken_.push_back(row);
}

void BusController::ShowRound() {
    if (taken_.empty() || valuesTimer_->isActive()) return;
    const qint64 since = valuesShown_.isValid() ? valuesShown_.elapsed() : kValuesPeriodMs;
    if (since >= kValuesPeriodMs) return ShowTakenValues();
    valuesTimer_->start(int(kValuesPeriodMs - since));
}

void BusController::ShowTakenValues() {
    valuesShown_.start();
    const std::vector<BusModule>& found = session_.Found();
    for (const int row : taken_) {
        if (row >= int(found.size())) continue;
        Page->ShowLive(row, live_[row], found[row].info.channelCount);
        Page->ShowValues(found[row], live_[row]);
    }
    taken_.clear();
    if (figuresTimer_->isActive() && figuresShown_.isValid() &&
        figuresShown_.elapsed() >= kFiguresPeriodMs)
        ShowFigures();
}

void BusController::ForgetBus() {
    if (opening_) return;
    session_.Found().clear();
    live_.clear();
    taken_.clear();
    others_.clear();
    summary_.reset();
    pollingBus_ = false;
    figuresTimer_->stop();
    if (Page) {
        Page->Clear();
        EnableListButtons(false);
    }
    ShowBackButton();
}

void BusController::LineReturned() {
    // Connecting again polls the module in view alone; the bus is the
    // bus's, each module identified again.
    if (pollingBus_) PollBus(true);
}

void BusController::ShowFigures() {
    figuresShown_.start();
    if (figuresTimer_->isActive()) figuresTimer_->start();
    figuresFrom_ = figures_.AddSince(session_.Master->Record(), figuresFrom_);
    const std::vector<BusModule>& found = session_.Found();
    for (int r = 0; r < int(found.size()); ++r) Page->ShowFigures(r, figures_, found[r].info.slave);
}

void BusController::EnableListButtons(bool enabled) {
    for (QPushButton* b : {Page->ExportBtn, Page->ApplyBtn, Page->CheckBtn}) b->setEnabled(enabled);
}

void BusController::ShowMoved(int row) {
    // The module is polled at its new address: its state and figures there
    // start afresh.
    live_[row] = BusRowLive{};
    const BusModule& module = session_.Found()[row];
    Page->ShowModule(row, module);
    Page->ShowLive(row, live_[row], module.info.channelCount);
    if (pollingBus_)
        PollBus();
    else if (session_.Module().slave == module.info.slave)
        session_.StartPolling(module.info.slave, uint8_t(module.info.channelCount + 2));
}

void BusController::ShowModuleNote(int row, const QString& note, bool away) {
    live_[row].note = note;
    Page->ShowLive(row, live_[row], session_.Found()[row].info.channelCount);
    // Unticked, it is polled no more (TicksChanged).
    if (away) Page->SetTicked(row, false);
}

void BusController::ShowPage() {
    // The page sits in the window's tabs; it is brought into view there.
    for (QWidget* w = Page ? Page->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            tabs->setCurrentWidget(Page);
            return;
        }
    }
}

void BusController::ShowBackButton() {
    if (BackToBusBtn) BackToBusBtn->setVisible(!pollingBus_ && !session_.Found().empty());
}

int BusController::RowOf(uint8_t slave) const {
    const std::vector<BusModule>& found = session_.Found();
    for (int r = 0; r < int(found.size()); ++r)
        if (found[r].info.slave == slave) return r;
    return -1;
}

}  // namespace tarvo
