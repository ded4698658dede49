#include "SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "SettingsPage.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/SettingValues.h"

namespace tarvo {
namespace {

// An index that selects nothing leaves no selection.
void AddIndexKey(PropertyStore& store, const char* key, QComboBox* list, bool byText) {
    store.Add(
        key,
        [list, byText] {
            // The parity list is editable: its index is that of the text shown.
            const int index = byText ? list->findText(list->currentText(), Qt::MatchExactly)
                                     : list->currentIndex();
            return std::to_string(index);
        },
        IntSetting([list](long long v) {
            list->setCurrentIndex(v >= 0 && v < list->count() ? int(v) : -1);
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
    AddIndexKey(store, "bpsSel.ItemIndex", page.bpsSel, false);
    AddStopKey(store, page.Stop);
    AddIndexKey(store, "Parity.ItemIndex", page.Parity, true);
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
    AddIndexKey(store, "LinkKindSel.ItemIndex", page.LinkKindSel, false);
    QLineEdit* host = page.GatewayHostEdit;
    store.Add(
        "GatewayHostEdit.Text", [host] { return host->text().toStdString(); },
        [host](const std::string& text) {
            host->setText(QString::fromStdString(text));
            return true;
        });
    AddValueKey(store, "GatewayPortEdit.Value", page.GatewayPortEdit);
    AddIndexKey(store, "GatewayRateSel.ItemIndex", page.GatewayRateSel, false);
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
