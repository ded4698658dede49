// The controls of the main window: bottom bar, the parameter page with the
// measurement grid, and the rows of the settings page that are not the line's.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "MainForm.h"
#include "connection/ConnectionController.h"
#include "measurement/RecordingPanel.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/StatusPanel.h"
#include "toolkit/ToggleSwitch.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

void TMainForm::BuildControls() {
    setWindowTitle(QStringLiteral("TARVO-MAX测试软件 V1.0"));
    resize(904, 659);
    setFont(PixelFont(14));

    PageControl0 = Named(new QTabWidget(this), "PageControl0");
    TabSheet1 = BuildParamsPage();
    // The rows of the waveform and the scan sit under the line's fields.
    connection_->AddRow(QStringLiteral("波形监测通道：  "), BuildGraphRow());
    connection_->AddRow(QString(), scan_->BuildRow());
    PageControl0->addTab(TabSheet1, QStringLiteral("参数设置"));
    PageControl0->addTab(connection_->Finish(), QStringLiteral("通讯设置"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl0, 1);
    layout->addWidget(BuildBottomBar());
}

QWidget* TMainForm::BuildBottomBar() {
    auto* bar = Named(new QWidget(this), "Panel1");
    bar->setFixedHeight(68);
    QPushButton* open = connection_->BuildOpenButton(bar);
    QPushButton* unlock = pages_->BuildPasswordButton(bar);
    QPushButton* copy = maintenance_->BuildDuplicateButton(bar);
    for (QPushButton* b : {open, unlock, copy}) {
        b->setMinimumHeight(40);
        b->setFont(PixelFont(15));
    }
    ToggleSwitch* logSwitch = commLog_->BuildSwitch(bar);
    StatePanel = Named(new StatusPanel(QStringLiteral("----------"), bar), "StatePanel");
    StatePanel->setMinimumWidth(200);
    StatePanel->setMinimumHeight(40);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    row->addWidget(open);
    row->addWidget(unlock);
    row->addWidget(copy);
    row->addWidget(logSwitch);
    Recording = new RecordingPanel(services_.messages, services_.fileDialogs, services_.clock, bar);
    Recording->RecordBtn->setMinimumHeight(40);
    Recording->RecordBtn->setFont(PixelFont(15));
    // The recording's label has the free room of the bar.
    row->addWidget(Recording, 1);
    row->addWidget(StatePanel);
    return bar;
}

QWidget* TMainForm::BuildParamsPage() {
    auto* page = Named(new QWidget, "TabSheet1");
    auto* splitter = Named(new QSplitter(Qt::Horizontal, page), "Splitter1");
    QTabWidget* pages = pages_->BuildTabs();

    ValuePanel = Named(new QWidget, "ValuePanel");
    MeasurementGrid = Named(new QTableWidget(0, 2, ValuePanel), "MeasurementGrid");
    MeasurementGrid->horizontalHeader()->hide();
    MeasurementGrid->verticalHeader()->hide();
    MeasurementGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MeasurementGrid->verticalHeader()->setDefaultSectionSize(22);
    MeasurementGrid->setColumnWidth(0, 80);
    MeasurementGrid->horizontalHeader()->setStretchLastSection(true);
    MeasurementGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MeasurementGrid->setSelectionMode(QAbstractItemView::NoSelection);
    MeasurementGrid->setFocusPolicy(Qt::NoFocus);
    MeasurementGrid->setFont(PixelFont(15));

    StateLabel = Named(new QLabel(ValuePanel), "StateLabel");
    StateLabel->setAlignment(Qt::AlignCenter);
    StateLabel->setFont(PixelFont(20, true));
    StateLabel->setStyleSheet(QStringLiteral("color: teal;"));
    StateLabel->setWordWrap(true);
    StateLabel->hide();

    auto* valueLayout = new QVBoxLayout(ValuePanel);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->addWidget(MeasurementGrid, 1);
    valueLayout->addWidget(StateLabel);

    splitter->addWidget(pages);
    splitter->addWidget(ValuePanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({620, 270});

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(BuildConfigBar());
    // The pages and live values take the height; the button row keeps its own.
    layout->addWidget(splitter, 1);
    return page;
}

QLayout* TMainForm::BuildGraphRow() {
    GraphEdit = Named(new CrossEdit(1, 8), "GraphEdit");
    GraphEdit->SetMessages(services_.messages);
    GraphEdit->SetInputLimit(2, false);
    GraphEdit->SetValue(1);
    GraphBtn = Named(new QPushButton(QStringLiteral("显示波形")), "GraphBtn");
    connect(GraphBtn, &QPushButton::clicked, this, &TMainForm::GraphBtnClick);
    auto* row = new QHBoxLayout;
    row->addWidget(GraphEdit);
    row->addWidget(GraphBtn);
    return row;
}

}  // namespace tarvo
