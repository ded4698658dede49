#include "SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "SettingsPage.h"
#include "module/BusLine.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/SettingValues.h"

namespace tarvo {
namespace {

// The rate's index: one that selects nothing leaves no selection, and the
// window then chooses the module's default rate without a word.
void AddRateKey(PropertyStore& store, QComboBox* list) {
    store.Add(
        "bpsSel.ItemIndex", [list] { return std::to_string(list->currentIndex()); },
        IntSetting([list](long long v) {
            list->setCurrentIndex(v >= 0 && v < list->count() ? int(v) : -1);
            return true;
        }));
}

// A list whose stored index must select one of its entries: any other
// (what older versions wrote for no choice, a damaged file) is refused, which
// warns, and the list keeps the choice it was built with. The index written
// always selects an entry: a choice that selects none (text typed over the
// parity) is written as `fallback`, the entry a connection uses then.
void AddChoiceKey(PropertyStore& store, const char* key, QComboBox* list, int fallback) {
    store.Add(
        key,
        [list, fallback] {
            // The parity list is editable: its choice is the entry of the text shown.
            const int index = list->isEditable()
                                  ? list->findText(list->currentText(), Qt::MatchExactly)
                                  : list->currentIndex();
            return std::to_string(index >= 0 ? index : fallback);
        },
        IntSetting([list](long long v) {
            if (v < 0 || v >= list->count()) return false;
            list->setCurrentIndex(int(v));
            return true;
        }));
}

void AddValueKey(PropertyStore& store, const char* key, CrossEdit* edit) {
    store.Add(
        key, [edit] { return std::to_string(edit->Value()); }, IntSetting([edit](long long v) {
            edit->SetValue(int(std::clamp<long long>(v, edit->Minimum(), edit->Maximum())));
            return true;
        }));
}

void AddStopKey(PropertyStore& store, QLineEdit* stop) {
    store.Add(
        "Stop.Text", [stop] { return stop->text().toStdString(); },
        [stop](const std::string& text) {
            // Typing is held to the field's validator; a stored text must
            // pass it too, or letters and NULs would reach the next
            // connection and be written back on every save.
            QString value = QString::fromStdString(text);
            int position = 0;
            if (stop->validator() &&
                stop->validator()->validate(value, position) != QValidator::Acceptable)
                return false;
            stop->setText(value);
            return true;
        });
}

}  // namespace

void RegisterLineKeys(PropertyStore& store, SettingsPage& page) {
    AddRateKey(store, page.bpsSel);
    AddStopKey(store, page.Stop);
    AddChoiceKey(store, "Parity.ItemIndex", page.Parity, ParityListIndex(kFactoryParity));
    AddValueKey(store, "Addr.Value", page.Addr);
    AddValueKey(store, "TimeOut.Value", page.TimeOut);
    QCheckBox* qlinkf = page.QLINKFChkBox;
    store.Add(
        "QLINKFChkBox.Checked", [qlinkf] { return BoolSettingText(qlinkf->isChecked()); },
        BoolSetting([qlinkf](bool v) { qlinkf->setChecked(v); }));
}

void RegisterGatewayKeys(PropertyStore& store, SettingsPage& page) {
    // New keys, after all the old ones, which keep their places: a settings
    // file of a serial-only tool has none, and the link stays the serial port.
    AddChoiceKey(store, "LinkKindSel.ItemIndex", page.LinkKindSel, int(LinkKind::Serial));
    QLineEdit* host = page.GatewayHostEdit;
    store.Add(
        "GatewayHostEdit.Text", [host] { return host->text().toStdString(); },
        [host](const std::string& text) {
            host->setText(QString::fromStdString(text));
            return true;
        });
    AddValueKey(store, "GatewayPortEdit.Value", page.GatewayPortEdit);
    AddChoiceKey(store, "GatewayRateSel.ItemIndex", page.GatewayRateSel,
                 RateListIndex(kFactoryBaudRate));
}

void RegisterPortKey(PropertyStore& store, SettingsPage& page) {
    PortChooser* port = page.nrDeviceBox1;
    store.Add(
        "Comm1.ComPortNo", [port] { return std::to_string(port->PortNumber()); },
        IntSetting([port](long long v) {
            if (v < 1 || v > 255) return false;
            port->SetPortNumber(int(v));
            return true;
        }));
    RegisterGatewayKeys(store, page);
}

}  // namespace tarvo
