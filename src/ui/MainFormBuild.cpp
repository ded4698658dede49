// The controls of the main window: bottom bar, the parameter page with the
// measurement grid, and the rows of the settings page that are not the line's.
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "MainForm.h"
#include "connection/ConnectionController.h"
#include "measurement/RecordingPanel.h"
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
    connection_->AddRow(QStringLiteral("波形监测通道：  "), measurement_->BuildGraphRow());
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
    SetPasswordBtn =
        Named(new QPushButton(QStringLiteral("输入密码并读取参数"), bar), "SetPasswordBtn");
    DuplicateBtn = Named(new QPushButton(QStringLiteral("复制通道参数"), bar), "DuplicateBtn");
    for (QPushButton* b : {open, SetPasswordBtn, DuplicateBtn}) {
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
    row->addWidget(SetPasswordBtn);
    row->addWidget(DuplicateBtn);
    row->addWidget(logSwitch);
    // The recording's label has the free room of the bar.
    row->addWidget(measurement_->BuildRecording(bar), 1);
    row->addWidget(StatePanel);

    connect(SetPasswordBtn, &QPushButton::clicked, this, &TMainForm::SetPasswordBtnClick);
    connect(DuplicateBtn, &QPushButton::clicked, this, &TMainForm::DuplicateBtnClick);
    return bar;
}

QWidget* TMainForm::BuildParamsPage() {
    auto* page = Named(new QWidget, "TabSheet1");
    auto* splitter = Named(new QSplitter(Qt::Horizontal, page), "Splitter1");
    PageControl1 = Named(new QTabWidget, "PageControl1");
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMainForm::PageControl1Change);

    splitter->addWidget(PageControl1);
    splitter->addWidget(measurement_->BuildValuePanel());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({620, 270});

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(config_->BuildConfigBar());
    // The pages and live values take the height; the button row keeps its own.
    layout->addWidget(splitter, 1);
    return page;
}

}  // namespace tarvo
