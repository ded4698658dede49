// The controls of the main window: bottom bar, the parameter page with the
// measurement grid, and the settings page.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "MainForm.h"
#include "measurement/RecordingPanel.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/StatusPanel.h"
#include "toolkit/ToggleSwitch.h"

namespace tarvo {
namespace {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFont PixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

const char* const kHelpLines[] = {
    "说明：模块须采用MODBUS协议",
    "如不确定模块的通讯参数，",
    "则可以按住K1键重新上电",
    "此时采用默认通讯参数，且电源指示灯每秒闪烁1次",
    "默认通讯参数为：",
    "通讯速率=19200bps",
    "通讯停止位=1",
    "通讯校验方式=偶校验",
    "从站地址=1",
};

}  // namespace

void TMainForm::BuildControls() {
    setWindowTitle(QStringLiteral("TARVO-MAX测试软件 V1.0"));
    resize(904, 659);
    setFont(PixelFont(14));

    PageControl0 = Named(new QTabWidget(this), "PageControl0");
    TabSheet1 = BuildParamsPage();
    Setup = BuildSetupPage();
    PageControl0->addTab(TabSheet1, QStringLiteral("参数设置"));
    PageControl0->addTab(Setup, QStringLiteral("通讯设置"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl0, 1);
    layout->addWidget(BuildBottomBar());
}

QWidget* TMainForm::BuildBottomBar() {
    auto* bar = Named(new QWidget(this), "Panel1");
    bar->setFixedHeight(68);
    _OpenCommBtn = Named(new QPushButton(QStringLiteral("打开串口"), bar), "_OpenCommBtn");
    SetPasswordBtn =
        Named(new QPushButton(QStringLiteral("输入密码并读取参数"), bar), "SetPasswordBtn");
    DuplicateBtn = Named(new QPushButton(QStringLiteral("复制通道参数"), bar), "DuplicateBtn");
    for (QPushButton* b : {_OpenCommBtn, SetPasswordBtn, DuplicateBtn}) {
        b->setMinimumHeight(40);
        b->setFont(PixelFont(15));
    }
    ShowCommInfoChk =
        Named(new ToggleSwitch(QStringLiteral("显示通讯信息"), QStringLiteral("隐藏通讯信息"), bar),
              "ShowCommInfoChk");
    ShowCommInfoChk->setChecked(true);
    StatePanel = Named(new StatusPanel(QStringLiteral("----------"), bar), "StatePanel");
    StatePanel->setMinimumWidth(200);
    StatePanel->setMinimumHeight(40);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    row->addWidget(_OpenCommBtn);
    row->addWidget(SetPasswordBtn);
    row->addWidget(DuplicateBtn);
    row->addWidget(ShowCommInfoChk);
    Recording = new RecordingPanel(services_.messages, services_.fileDialogs, services_.clock, bar);
    Recording->RecordBtn->setMinimumHeight(40);
    Recording->RecordBtn->setFont(PixelFont(15));
    // The recording's label has the free room of the bar.
    row->addWidget(Recording, 1);
    row->addWidget(StatePanel);

    connect(_OpenCommBtn, &QPushButton::clicked, this, &TMainForm::_OpenCommBtnClick);
    connect(SetPasswordBtn, &QPushButton::clicked, this, &TMainForm::SetPasswordBtnClick);
    connect(DuplicateBtn, &QPushButton::clicked, this, &TMainForm::DuplicateBtnClick);
    connect(ShowCommInfoChk, &ToggleSwitch::clicked, this, &TMainForm::ShowCommInfoChkClick);
    return bar;
}

QWidget* TMainForm::BuildParamsPage() {
    auto* page = Named(new QWidget, "TabSheet1");
    auto* splitter = Named(new QSplitter(Qt::Horizontal, page), "Splitter1");
    PageControl1 = Named(new QTabWidget, "PageControl1");
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMainForm::PageControl1Change);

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

    splitter->addWidget(PageControl1);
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

QWidget* TMainForm::BuildSetupPage() {
    auto* page = Named(new QWidget, "Setup");
    auto* group = Named(new QGroupBox(QStringLiteral("通讯设置"), page), "RzGroupBox1");
    group->setFont(PixelFont(15));

    nrDeviceBox1 =
        Named(new PortChooser(options_.enumeratePorts ? options_.enumeratePorts
                                                      : PortChooser::Enumerator(EnumeratePorts)),
              "nrDeviceBox1");

    bpsSel = Named(new QComboBox, "bpsSel");

    Stop = Named(new QLineEdit(QStringLiteral("1")), "Stop");
    Stop->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), Stop));

    Parity = Named(new QComboBox, "Parity");
    Parity->setEditable(true);
    Parity->setInsertPolicy(QComboBox::NoInsert);
    Parity->addItems(
        {QStringLiteral("无校验"), QStringLiteral("偶校验"), QStringLiteral("奇校验")});
    Parity->setCurrentIndex(1);

    auto makeEdit = [this](const char* name, int min, int max, int value, int maxChars,
                           bool digitsOnly) {
        auto* edit = Named(new CrossEdit(min, max), name);
        edit->SetMessages(services_.messages);
        edit->SetInputLimit(maxChars, digitsOnly);
        edit->SetValue(value);
        return edit;
    };
    // Three characters: addresses up to 247 must be typed, not only stored.
    Addr = makeEdit("Addr", 0, 255, 1, 3, false);
    TimeOut = makeEdit("TimeOut", 1000, 10000, 1000, 5, true);
    CommDelayBeforeSendEdit = makeEdit("CommDelayBeforeSendEdit", 0, 100, 1, 3, false);
    CommRetryTimesEdit = makeEdit("CommRetryTimesEdit", 0, 10, 5, 2, false);

    QLINKFChkBox = Named(new QCheckBox(QStringLiteral("使用QLINKF通讯转换器")), "QLINKFChkBox");
    QLINKFChkBox->setToolTip(QStringLiteral(
        "使用QLINKF通讯转换器，以增强通讯可靠性、降低测量噪声并可以使用1.5Mbps的通讯速率"));

    GraphEdit = makeEdit("GraphEdit", 1, 8, 1, 2, false);
    GraphBtn = Named(new QPushButton(QStringLiteral("显示波形")), "GraphBtn");
    connect(GraphBtn, &QPushButton::clicked, this, &TMainForm::GraphBtnClick);
    ScanBtn = Named(new QPushButton(QStringLiteral("搜索仪表")), "ScanBtn");
    connect(ScanBtn, &QPushButton::clicked, this, &TMainForm::ScanBtnClick);
    ScanAllChk = Named(new QCheckBox(QStringLiteral("搜索全部地址")), "ScanAllChk");

    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(12);
    form->setContentsMargins(20, 24, 20, 20);
    form->addRow(QStringLiteral("通讯端口：  "), nrDeviceBox1);
    form->addRow(QStringLiteral("通讯速率bps：  "), bpsSel);
    form->addRow(QStringLiteral("通讯停止位数量：  "), Stop);
    form->addRow(QStringLiteral("通讯校验方式：  "), Parity);
    form->addRow(QStringLiteral("从站地址：  "), Addr);
    form->addRow(QStringLiteral("应答超时时间(ms)：  "), TimeOut);
    form->addRow(QStringLiteral("发送前延迟时间ms：  "), CommDelayBeforeSendEdit);
    form->addRow(QStringLiteral("通讯错误重试次数：  "), CommRetryTimesEdit);
    form->addRow(QString(), QLINKFChkBox);
    auto* graphRow = new QHBoxLayout;
    graphRow->addWidget(GraphEdit);
    graphRow->addWidget(GraphBtn);
    form->addRow(QStringLiteral("波形监测通道：  "), graphRow);
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(ScanBtn);
    scanRow->addWidget(ScanAllChk);
    scanRow->addStretch(1);
    form->addRow(QString(), scanRow);
    for (QWidget* w :
         std::initializer_list<QWidget*>{nrDeviceBox1, bpsSel, Stop, Parity, Addr, TimeOut,
                                         CommDelayBeforeSendEdit, CommRetryTimesEdit})
        w->setMinimumWidth(220);

    Memo2 = Named(new QPlainTextEdit, "Memo2");
    QStringList help;
    for (const char* line : kHelpLines) help << QString::fromUtf8(line);
    Memo2->setPlainText(help.join(QLatin1Char('\n')));
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setEnabled(false);
    Memo2->setFont(PixelFont(15));

    auto* portHelp = Named(new QLabel(PortPinningHelpText()), "PortHelpLabel");
    portHelp->setWordWrap(true);
    portHelp->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->addWidget(group, 1);
    columns->addWidget(Memo2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(columns, 1);
    layout->addWidget(portHelp);
    return page;
}

}  // namespace tarvo
