/*
 * Builds the connection settings form, labels it in the language in force, and reads it back into
 * a BusLine, reporting each refused value through IMessages. Build makes the fields and the form,
 * and Finish then lays the group beside the help text, with the port help below. ShowLinkRows
 * shows the serial rows or the gateway rows as LinkKindSel chooses. ReadLine reads the gateway or
 * the port fields, then the address and timing. ShowFind copies a scan's find back into the
 * fields.
 */
#include "SettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <iterator>

#include "module/BusLine.h"
#include "module/ModuleScan.h"
#include "module/ParityName.h"
#include "texts/LinkTexts.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

// Marked under the context "SettingsPage" so that tr(line) in RetranslateUi finds their
// translations; they are joined one per line into Memo2.
const char* const kHelpLines[] = {
    QT_TRANSLATE_NOOP("SettingsPage", "说明：模块须采用MODBUS协议"),
    QT_TRANSLATE_NOOP("SettingsPage", "如不确定模块的通讯参数，"),
    QT_TRANSLATE_NOOP("SettingsPage", "则可以按住K1键重新上电"),
    QT_TRANSLATE_NOOP("SettingsPage", "此时采用默认通讯参数，且电源指示灯每秒闪烁1次"),
    QT_TRANSLATE_NOOP("SettingsPage", "默认通讯参数为："),
    QT_TRANSLATE_NOOP("SettingsPage", "通讯速率=19200bps"),
    QT_TRANSLATE_NOOP("SettingsPage", "通讯停止位=1"),
    QT_TRANSLATE_NOOP("SettingsPage", "通讯校验方式=偶校验"),
    QT_TRANSLATE_NOOP("SettingsPage", "从站地址=1"),
};

// The whole trimmed text must be one integer, with an optional leading '+'. For example " +2 "
// gives 2, while "2x" fails because ptr stops before last. An empty text or a lone "+" fails, and
// "-1" parses, leaving the range check to the caller.
bool ParseWholeNumber(const QString& text, long long* value) {
    const std::string s = text.trimmed().toStdString();
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, *value);
    return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

// The fields must exist before the form takes them as rows, and RetranslateUi and ShowLinkRows
// need form_, so both come last.
void SettingsPage::Build(IMessages* messages, PortChooser::Enumerator enumerate) {
    Setup = Named(new QWidget, "Setup");
    auto* group = Named(new QGroupBox(Setup), "RzGroupBox1");
    group->setFont(PixelFont(15));
    group_ = group;
    BuildFields(messages, std::move(enumerate));
    BuildLinkFields(messages);

    form_ = new QFormLayout(group);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_->setHorizontalSpacing(6);
    // Spaced so that the page, the bar and the strip fit the height of a
    // 1366x768 screen.
    form_->setVerticalSpacing(6);
    form_->setContentsMargins(20, 16, 20, 10);
    // Labelled after, in the language in force (RetranslateUi).
    const std::initializer_list<QWidget*> fields{LinkKindSel,
                                                 GatewayHostEdit,
                                                 GatewayPortEdit,
                                                 GatewayRateSel,
                                                 nrDeviceBox1,
                                                 bpsSel,
                                                 Stop,
                                                 Parity,
                                                 Addr,
                                                 TimeOut,
                                                 CommDelayBeforeSendEdit,
                                                 CommRetryTimesEdit};
    // Each row gets an empty label whose buddy is the field; RetranslateFields later finds it
    // through labelForField and sets its text.
    for (QWidget* field : fields) {
        auto* label = new QLabel;
        label->setBuddy(field);
        form_->addRow(label, field);
        field->setMinimumWidth(220);
    }
    // The check box carries its own text, so its row has no label.
    form_->addRow(QString(), QLINKFChkBox);
    RetranslateUi();
    ShowLinkRows();
}

// Item 0 stays blank until RetranslateFields names it; the other two are protocol names and are
// not translated.
void SettingsPage::BuildLinkFields(IMessages* messages) {
    LinkKindSel = Named(new QComboBox, "LinkKindSel");
    // In the order of LinkKind.
    LinkKindSel->addItems(
        {QString(), QStringLiteral("RTU over TCP"), QStringLiteral("Modbus TCP")});
    // The connection is made after the items are added, so filling the list does not call
    // ShowLinkRows.
    QObject::connect(LinkKindSel, &QComboBox::currentIndexChanged, LinkKindSel,
                     [this] { ShowLinkRows(); });
    GatewayHostEdit = Named(new QLineEdit, "GatewayHostEdit");
    GatewayPortEdit = Named(new CrossEdit(1, 65535), "GatewayPortEdit");
    GatewayPortEdit->SetMessages(messages);
    GatewayPortEdit->SetInputLimit(5, true);
    // The default TCP port is shown until a stored value replaces it.
    GatewayPortEdit->SetValue(kDefaultModbusTcpPort);
    GatewayRateSel = Named(new QComboBox, "GatewayRateSel");
    for (uint32_t rate : kLineRates) GatewayRateSel->addItem(QString::number(rate));
    GatewayRateSel->setCurrentIndex(RateListIndex(kFactoryBaudRate));
}

// Any other index, including -1 for no choice, means the serial port; for example, index 2 gives
// ModbusTcp.
LinkKind SettingsPage::ChosenLink() const {
    const int index = LinkKindSel->currentIndex();
    return index == 1 ? LinkKind::RtuTcp : index == 2 ? LinkKind::ModbusTcp : LinkKind::Serial;
}

// Returns without effect until Build has made the form. The address, time-out, delay and retry
// rows stay visible for every link kind.
void SettingsPage::ShowLinkRows() {
    if (!form_) return;
    const bool network = ChosenLink() != LinkKind::Serial;
    for (QWidget* w :
         {static_cast<QWidget*>(GatewayHostEdit), static_cast<QWidget*>(GatewayPortEdit),
          static_cast<QWidget*>(GatewayRateSel)})
        form_->setRowVisible(w, network);
    // The serial rows, including the converter switch, are shown only for the serial link.
    for (QWidget* w : {static_cast<QWidget*>(nrDeviceBox1), static_cast<QWidget*>(bpsSel),
                       static_cast<QWidget*>(Stop), static_cast<QWidget*>(Parity),
                       static_cast<QWidget*>(QLINKFChkBox)})
        form_->setRowVisible(w, !network);
}

// With no enumerator given, the chooser lists ports through EnumeratePorts.
void SettingsPage::BuildFields(IMessages* messages, PortChooser::Enumerator enumerate) {
    nrDeviceBox1 = Named(
        new PortChooser(enumerate ? std::move(enumerate) : PortChooser::Enumerator(EnumeratePorts)),
        "nrDeviceBox1");
    bpsSel = Named(new QComboBox, "bpsSel");

    Stop = Named(new QLineEdit(QStringLiteral("1")), "Stop");
    // The validator lets through "", "-" and negative numbers; ReadPortLine refuses these when the
    // line is read.
    Stop->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), Stop));

    Parity = Named(new QComboBox, "Parity");
    // NoInsert keeps typed text out of the items, so the shown text can match no entry;
    // RetranslateParity and ReadPortLine handle that case.
    Parity->setEditable(true);
    Parity->setInsertPolicy(QComboBox::NoInsert);
    for (tarvo::Parity parity : ParityList())
        Parity->addItem(QString::fromStdString(ParityName(parity)));
    Parity->setCurrentIndex(ParityListIndex(kFactoryParity));

    auto makeEdit = [messages](const char* name, int min, int max, int value, int maxChars,
                               bool digitsOnly) {
        auto* edit = Named(new CrossEdit(min, max), name);
        edit->SetMessages(messages);
        edit->SetInputLimit(maxChars, digitsOnly);
        edit->SetValue(value);
        return edit;
    };
    // Three characters: addresses up to 247 must be typed, not only stored.
    Addr = makeEdit("Addr", 0, 255, kFactoryAddress, 3, false);
    // Five characters so that the largest time-out, 10000, can be typed.
    TimeOut = makeEdit("TimeOut", 1000, 10000, kDefaultTimeoutMs, 5, true);
    CommDelayBeforeSendEdit =
        makeEdit("CommDelayBeforeSendEdit", 0, 100, kDefaultDelayBeforeSendMs, 3, false);
    CommRetryTimesEdit = makeEdit("CommRetryTimesEdit", 0, 10, kDefaultRetries, 2, false);

    QLINKFChkBox = Named(new QCheckBox, "QLINKFChkBox");
}

// QT_TR_NOOP only marks the texts; tr translates them each time this runs, so a change of language
// relabels every row.
void SettingsPage::RetranslateFields() {
    const std::pair<QWidget*, const char*> labels[] = {
        {LinkKindSel, QT_TR_NOOP("通讯方式：  ")},
        {GatewayHostEdit, QT_TR_NOOP("网关主机：  ")},
        {GatewayPortEdit, QT_TR_NOOP("网关TCP端口：  ")},
        {GatewayRateSel, QT_TR_NOOP("网关串口速率bps：  ")},
        {nrDeviceBox1, QT_TR_NOOP("通讯端口：  ")},
        {bpsSel, QT_TR_NOOP("通讯速率bps：  ")},
        {Stop, QT_TR_NOOP("通讯停止位数量：  ")},
        {Parity, QT_TR_NOOP("通讯校验方式：  ")},
        {Addr, QT_TR_NOOP("从站地址：  ")},
        {TimeOut, QT_TR_NOOP("应答超时时间(ms)：  ")},
        {CommDelayBeforeSendEdit, QT_TR_NOOP("发送前延迟时间ms：  ")},
        {CommRetryTimesEdit, QT_TR_NOOP("通讯错误重试次数：  ")},
    };
    // qobject_cast skips a field whose row has no QLabel.
    for (const auto& [field, text] : labels)
        if (auto* label = qobject_cast<QLabel*>(form_->labelForField(field)))
            label->setText(tr(text));
    LinkKindSel->setItemText(0, tr("串口"));
    LinkKindSel->setToolTip(
        tr("经以太网网关连接仪表时，选择网关的工作方式：透明传输RTU帧"
           "（RTU over TCP）或 Modbus TCP"));
    GatewayHostEdit->setPlaceholderText(tr("主机名或IP地址"));
    GatewayRateSel->setToolTip(tr("网关与仪表之间串口的通讯速率，决定帧间隔"));
    RetranslateParity();
    QLINKFChkBox->setText(tr("使用QLINKF通讯转换器"));
    QLINKFChkBox->setToolTip(
        tr("使用QLINKF通讯转换器，以增强通讯可靠性、降低测量噪声并可以使用1.5Mbps的通讯速率"));
}

// Only item texts are set here; the choice itself is untouched.
void SettingsPage::RetranslateParity() {
    // Renaming the chosen item writes its new name into the field; text
    // typed over (which chooses the default when read) is kept as typed.
    const QString shown = Parity->currentText();
    // This is computed before renaming, because renaming the current item rewrites the edit text.
    // For example, if "abc" was typed over, typedOver is true and "abc" is restored; if the
    // current item is shown as is, the field takes the item's new name.
    const bool typedOver =
        Parity->currentIndex() < 0 || shown != Parity->itemText(Parity->currentIndex());
    int index = 0;
    for (tarvo::Parity parity : ParityList())
        Parity->setItemText(index++, QString::fromStdString(ParityName(parity)));
    if (typedOver) Parity->setEditText(shown);
}

// Memo2 and portHelp_ are null until Finish, so a call from Build relabels only the group and the
// fields.
void SettingsPage::RetranslateUi() {
    group_->setTitle(tr("通讯设置"));
    RetranslateFields();
    if (Memo2) {
        QStringList help;
        for (const char* line : kHelpLines) help << tr(line);
        Memo2->setPlainText(help.join(QLatin1Char('\n')));
    }
    if (portHelp_) portHelp_->setText(PortPinningHelpText());
}

// Rows added by other features go under the same form; the returned label lets the caller set its
// text again on a change of language.
QLabel* SettingsPage::AddRow(const QString& label, QLayout* row) {
    form_->addRow(label, row);
    return qobject_cast<QLabel*>(form_->labelForField(row));
}

// Must follow Build, since it lays out group_ inside Setup. The help text and the group share the
// width equally.
QWidget* SettingsPage::Finish() {
    Memo2 = Named(new QPlainTextEdit, "Memo2");
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setEnabled(false);
    Memo2->setFont(PixelFont(15));

    portHelp_ = Named(new QLabel, "PortHelpLabel");
    portHelp_->setWordWrap(true);
    portHelp_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->addWidget(group_, 1);
    columns->addWidget(Memo2, 1);
    auto* layout = new QVBoxLayout(Setup);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(columns, 1);
    layout->addWidget(portHelp_);
    RetranslateUi();
    return Setup;
}

// Clearing and refilling puts the list back in the order of kLineRates.
void SettingsPage::ListRates() {
    bpsSel->clear();
    for (uint32_t rate : kLineRates) bpsSel->addItem(QString::number(rate));
    // Filling selects the first rate; only a stored index or the fall-back
    // may choose one.
    bpsSel->setCurrentIndex(-1);
}

// A stored index outside the list leaves no selection, and this is where the rate falls back.
void SettingsPage::DefaultRateIfNone() {
    // The module's own default rate.
    if (bpsSel->currentIndex() < 0) bpsSel->setCurrentIndex(RateListIndex(kFactoryBaudRate));
}

// The TCP port is checked only once the host passes, so a single error is shown. On failure,
// line->host is already written and false is returned.
bool SettingsPage::ReadGateway(IMessages& messages, QWidget* parent, BusLine* line) {
    // Blanks around a pasted address are no part of it; one inside is.
    line->host = GatewayHostEdit->text().trimmed().toStdString();
    EndpointProblem problem = CheckHost(line->host);
    int port = 0;
    if (problem == EndpointProblem::None && !GatewayPortEdit->WholeNumberIn(1, 65535, &port))
        problem = EndpointProblem::BadPort;
    if (problem != EndpointProblem::None) {
        messages.Error(parent, QString::fromStdString(EndpointProblemText(problem)));
        return false;
    }
    line->tcpPort = uint16_t(port);
    line->format.baudRate = RateOfListIndex(GatewayRateSel->currentIndex());
    return true;
}

// The port list is read again first. Every refusal shows one error and returns nullopt, leaving
// *address unset.
std::optional<BusLine> SettingsPage::ReadLine(IMessages& messages, QWidget* parent,
                                              uint8_t* address) {
    nrDeviceBox1->Refresh();
    BusLine line;
    line.link = ChosenLink();
    // A gateway fixes its serial line: the port's fields do not apply to it.
    if (IsNetworkLink(line) ? !ReadGateway(messages, parent, &line)
                            : !ReadPortLine(messages, parent, &line))
        return std::nullopt;
    // Address 0 is a broadcast that every module on the line would obey.
    int slave = 0;
    // The edit accepts 0 to 255, so a stored 0 or 248 is refused here.
    if (!Addr->WholeNumberIn(1, 247, &slave)) {
        messages.Error(parent, tr("从站地址必须是1至247之间的整数！"));
        return std::nullopt;
    }
    *address = uint8_t(slave);
    // The time-out, retries and delay are taken as the edits hold them, with no further check.
    line.timeoutMs = uint16_t(TimeOut->Value());
    line.retries = uint8_t(CommRetryTimesEdit->Value());
    line.delayBeforeSendMs = uint16_t(CommDelayBeforeSendEdit->Value());
    return line;
}

// Errors are only for the stop bits; a rate or parity that selects nothing falls back to the
// module's defaults without a message.
bool SettingsPage::ReadPortLine(IMessages& messages, QWidget* parent, BusLine* line) {
    // A rate the list does not hold is the module's default.
    line->format.baudRate = RateOfListIndex(bpsSel->currentIndex());
    // Typed-over text selects nothing; the module's default is used and shown.
    if (!ParityFromListIndex(Parity->findText(Parity->currentText(), Qt::MatchExactly),
                             &line->format.parity)) {
        line->format.parity = kFactoryParity;
        Parity->setCurrentIndex(ParityListIndex(kFactoryParity));
        // setCurrentIndex changes nothing when the default was already selected under typed-over
        // text, so the edit text is set explicitly.
        Parity->setEditText(Parity->itemText(Parity->currentIndex()));
    }
    long long stopBits = 0;
    // For example, "1.5" fails to parse, and "3" parses but is refused next.
    if (!ParseWholeNumber(Stop->text(), &stopBits)) {
        messages.Error(parent, tr("“%1”不是有效的整数！").arg(Stop->text()));
        return false;
    }
    if (stopBits != 1 && stopBits != 2) {
        messages.Error(parent, tr("通讯停止位数量只能是1或2！"));
        return false;
    }
    line->port = ComPortName(nrDeviceBox1->PortNumber());
    line->format.stopBits = uint8_t(stopBits);
    // busIdleWait follows the converter switch.
    line->busIdleWait = QLINKFChkBox->isChecked();
    return true;
}

// Returns false and changes nothing when the find's rate is not in the list.
bool SettingsPage::ShowFind(const ScanFind& find) {
    const int rate = RateListIndex(find.line.baudRate);
    if (rate < 0) return false;
    if (ChosenLink() != LinkKind::Serial) {
        // Over a gateway only the address was searched for.
        Addr->SetValue(find.address);
        return true;
    }
    bpsSel->setCurrentIndex(rate);
    Parity->setCurrentIndex(ParityListIndex(find.line.parity));
    Stop->setText(QString::number(find.line.stopBits));
    Addr->SetValue(find.address);
    return true;
}

}  // namespace tarvo
