// What a recording's header says about the connected module and the line:
// taken when connecting succeeds, from the values that connection used.
#include <QComboBox>
#include <QLineEdit>

#include "MainForm.h"
#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementText.h"
#include "module/ModuleConnection.h"

namespace tarvo {

RecordingHeader TMainForm::DescribeRecording() const {
    RecordingHeader header;
    ModuleInfo info;
    info.identity = IdentityString;
    header.identity = IdentityText(info);
    header.firmware = FirmwareVersion;
    header.port = "COM" + std::to_string(nrDeviceBox1->PortNumber());
    header.baudRate = bpsSel->currentText().toUInt();
    header.parity = Parity->currentText().toStdString();
    header.stopBits = Stop->text().trimmed().toInt();
    header.slave = SlaveAddress;
    header.labels = MeasurementRowLabels(ChannelCount);
    header.decimals.assign(ChannelDecimals.begin(), ChannelDecimals.begin() + header.labels.size());
    return header;
}

}  // namespace tarvo
