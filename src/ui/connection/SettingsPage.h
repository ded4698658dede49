#pragma once
// The settings page ("通讯设置"): the port, the line and the address a module
// is connected on, with the module's default line and how to pin a converter
// to a port number beside and below. Rows of other features go under the
// line's fields (AddRow). The link kind ("串口", "RTU over TCP", "Modbus TCP")
// chooses between the serial port's rows and the gateway's (host, TCP port,
// the rate of the gateway's serial line).
#include <QCoreApplication>
#include <QString>
#include <optional>

#include "session/LineSession.h"
#include "toolkit/PortChooser.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tarvo {

class CrossEdit;
class IMessages;
struct ScanFind;

class SettingsPage {
    Q_DECLARE_TR_FUNCTIONS(SettingsPage)

  public:
    // Builds the page (Setup) with the line's fields; `messages` tells of a
    // field left holding no number. Then rows may be added, and Finish lays
    // the page out: a row added after it would come after the help text in
    // the keyboard's order.
    void Build(IMessages* messages, PortChooser::Enumerator enumerate);
    // A row under the line's fields; `label` may be empty. Gives the row's
    // label, whose text a change of language redraws.
    QLabel* AddRow(const QString& label, QLayout* row);
    // Adds the help text and the port help and gives the page, to be placed.
    QWidget* Finish();
    // The rates with none chosen: only a stored index or DefaultRateIfNone
    // chooses one.
    void ListRates();
    void DefaultRateIfNone();
    // The line as the fields give it, the port list read again first, and
    // the module's address into `address`; none (the user told why) when the
    // stop bits or the address are not valid. Parity typed over is set back
    // to the module's default and used so.
    std::optional<BusLine> ReadLine(IMessages& messages, QWidget* parent, uint8_t* address);
    // A module a scan found: its line and address into the fields. False,
    // nothing changed, for a line the fields cannot show.
    bool ShowFind(const ScanFind& find);
    // The link kind chosen, and its rows shown, the others' hidden.
    LinkKind ChosenLink() const;
    void ShowLinkRows();
    // The page's texts in the language in force; what is chosen and typed
    // stays.
    void RetranslateUi();

    // The page's controls, named as the objects are (objectName).
    QWidget* Setup = nullptr;
    QComboBox* LinkKindSel = nullptr;
    QLineEdit* GatewayHostEdit = nullptr;
    CrossEdit* GatewayPortEdit = nullptr;
    QComboBox* GatewayRateSel = nullptr;
    PortChooser* nrDeviceBox1 = nullptr;
    QComboBox* bpsSel = nullptr;
    QLineEdit* Stop = nullptr;
    QComboBox* Parity = nullptr;
    CrossEdit* Addr = nullptr;
    CrossEdit* TimeOut = nullptr;
    CrossEdit* CommDelayBeforeSendEdit = nullptr;
    CrossEdit* CommRetryTimesEdit = nullptr;
    QCheckBox* QLINKFChkBox = nullptr;
    QPlainTextEdit* Memo2 = nullptr;

  private:
    void BuildFields(IMessages* messages, PortChooser::Enumerator enumerate);
    void BuildLinkFields(IMessages* messages);
    // The gateway's fields into `line`; false (the user told why) for a
    // host or port that cannot be.
    bool ReadGateway(IMessages& messages, QWidget* parent, BusLine* line);
    // The serial port's fields into `line`; false (the user told why) for
    // stop bits that cannot be.
    bool ReadPortLine(IMessages& messages, QWidget* parent, BusLine* line);
    void RetranslateFields();
    void RetranslateParity();
    QFormLayout* form_ = nullptr;
    QLabel* portHelp_ = nullptr;
    QGroupBox* group_ = nullptr;
};

}  // namespace tarvo
