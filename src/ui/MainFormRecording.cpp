// What a recording's header says about the connected module and the line:
// taken when connecting succeeds, from the values that connection used.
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
    // The line connected, not the settings page edited since.
    if (connection_) {
        header.port = "COM" + std::to_string(connection_->port);
        header.baudRate = connection_->rate;
        header.parity = connection_->parity == 2   ? "偶校验"
                        : connection_->parity == 1 ? "奇校验"
                                                   : "无校验";
        header.stopBits = connection_->stopCode == 2 ? 2 : 1;
        header.slave = connection_->slave;
    }
    header.labels = MeasurementRowLabels(ChannelCount);
    header.decimals.assign(ChannelDecimals.begin(), ChannelDecimals.begin() + header.labels.size());
    return header;
}

}  // namespace tarvo
