#include "WindowLayout.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "LanguageChoice.h"
#include "bus/BusController.h"
#include "bus/BusPage.h"
#include "commlog/CommLogController.h"
#include "config/ConfigController.h"
#include "connection/ConnectionController.h"
#include "linemonitor/LineMonitorController.h"
#include "maintenance/MaintenanceController.h"
#include "measurement/MeasurementController.h"
#include "measurement/RecordingPanel.h"
#include "pages/PagesController.h"
#include "scan/ScanController.h"
#include "session/LineSession.h"
#include "session/OperationBar.h"
#include "toolkit/StatusPanel.h"
#include "toolkit/ToggleSwitch.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

QWidget* BuildParamsPage(const WindowFeatures& f) {
    auto* page = Named(new QWidget, "TabSheet1");
    auto* splitter = Named(new QSplitter(Qt::Horizontal, page), "Splitter1");
    splitter->addWidget(f.pages->BuildTabs());
    splitter->addWidget(f.measurement->BuildValuePanel());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({620, 270});

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(f.config->BuildConfigBar());
    // The pages and live values take the height; the button row keeps its own.
    layout->addWidget(splitter, 1);
    return page;
}

QWidget* BuildBottomBar(QWidget* window, const WindowFeatures& f, StatusPanel** statePanel) {
    auto* bar = Named(new QWidget(window), "Panel1");
    bar->setFixedHeight(68);
    QPushButton* open = f.connection->BuildOpenButton(bar);
    QPushButton* unlock = f.pages->BuildPasswordButton(bar);
    QPushButton* copy = f.maintenance->BuildDuplicateButton(bar);
    for (QPushButton* b : {open, unlock, copy}) {
        b->setMinimumHeight(40);
        b->setFont(PixelFont(15));
    }
    ToggleSwitch* logSwitch = f.commLog->BuildSwitch(bar);
    auto* panel = Named(new StatusPanel(QStringLiteral("----------"), bar), "StatePanel");
    // Wide enough for the master's status ("第3次重试", "Retry 3").
    panel->setMinimumWidth(140);
    panel->setMinimumHeight(40);
    *statePanel = panel;

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    row->addWidget(open);
    row->addWidget(unlock);
    row->addWidget(copy);
    // Shown only while a module of the bus is open.
    QPushButton* back = f.bus->BuildBackButton(bar);
    back->setMinimumHeight(40);
    back->setFont(PixelFont(15));
    row->addWidget(back);
    row->addWidget(logSwitch);
    // The recording's label has the free room of the bar.
    row->addWidget(f.measurement->BuildRecording(bar), 1);
    row->addWidget(panel);
    return bar;
}

// The connection state under the bar, sharing its strip with the busy bar,
// whose room is kept while idle: nothing in the window moves or grows when
// an operation starts or ends.
QStatusBar* BuildStrip(QWidget* window, const WindowFeatures& f, OperationRunner* runner) {
    QStatusBar* strip = f.connection->BuildStrip();
    auto* busy = new OperationBar(runner, window);
    QSizePolicy policy = busy->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    busy->setSizePolicy(policy);
    strip->addPermanentWidget(busy, 3);
    return strip;
}

}  // namespace

WindowFrame LayOutMainWindow(QWidget* window, LineSession& session,
                             const WindowFeatures& features) {
    window->resize(904, 659);
    window->setFont(PixelFont(14));

    WindowFrame frame{};
    frame.PageControl0 = Named(new QTabWidget(window), "PageControl0");
    frame.TabSheet1 = BuildParamsPage(features);
    // The rows of the waveform and the scan sit under the line's fields.
    // A row given no text gets no label: the text is set here and redrawn
    // by RetranslateMainWindow.
    frame.GraphRowLabel =
        features.connection->AddRow(QCoreApplication::translate("WindowLayout", "波形监测通道：  "),
                                    features.measurement->BuildGraphRow());
    // "监听总线" shares the scan's row, after its buttons: both look at the
    // line as it is, and the page keeps its height.
    QLayout* scanRow = features.scan->BuildRow();
    // "搜索总线" too, with the addresses it sweeps.
    if (auto* row = qobject_cast<QBoxLayout*>(scanRow)) {
        row->insertWidget(2, features.lineMonitor->BuildButton());
        row->insertWidget(3, features.bus->BuildScanControls());
    }
    features.connection->AddRow(QString(), scanRow);
    features.connection->AddRow(LanguageChoice::LabelText(), features.language->BuildRow());
    frame.PageControl0->addTab(frame.TabSheet1, QString());
    frame.PageControl0->addTab(features.connection->Finish(), QString());
    frame.PageControl0->addTab(features.bus->BuildPage(), QString());

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame.PageControl0, 1);
    frame.Bar = BuildBottomBar(window, features, &frame.StatePanel);
    layout->addWidget(frame.Bar);
    layout->addWidget(BuildStrip(window, features, session.Runner()));
    RetranslateMainWindow(window, frame);
    return frame;
}

QRect RightSideFreeOfControls(QWidget* window, const WindowFrame& frame) {
    // The parameter tab need not have been laid out yet (the settings tab
    // shows first): its rows are measured by their size hints, and the
    // pages' tab bar, empty until the pages are built, as high as the tab
    // bar above it.
    const QLayout* sheet = frame.TabSheet1->layout();
    const auto* pages = frame.TabSheet1->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    const int tabBar = frame.PageControl0->tabBar()->height();
    const int below = tabBar + sheet->contentsMargins().top() +
                      sheet->itemAt(0)->sizeHint().height() + sheet->spacing() +
                      std::max(tabBar, pages->tabBar()->sizeHint().height());
    const QPoint topLeft = frame.PageControl0->mapToGlobal(QPoint(0, below));
    const int bottom = frame.Bar->mapToGlobal(QPoint(0, 0)).y() - 1;
    return QRect(topLeft, QPoint(window->mapToGlobal(QPoint(window->width() - 1, 0)).x(), bottom));
}

void RetranslateMainWindow(QWidget* window, const WindowFrame& frame) {
    window->setWindowTitle(QCoreApplication::translate("WindowLayout", "TARVO-MAX测试软件 V1.0"));
    frame.GraphRowLabel->setText(QCoreApplication::translate("WindowLayout", "波形监测通道：  "));
    frame.PageControl0->setTabText(0, QCoreApplication::translate("WindowLayout", "参数设置"));
    frame.PageControl0->setTabText(1, QCoreApplication::translate("WindowLayout", "通讯设置"));
    frame.PageControl0->setTabText(2, QCoreApplication::translate("WindowLayout", "总线"));
}

}  // namespace tarvo
