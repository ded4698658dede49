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
    info.identity = session_->Module.identity;
    header.identity = IdentityText(info);
    header.firmware = session_->Module.firmware;
    // The line connected, not the settings page edited since.
    if (session_->Line()) {
        header.port = "COM" + std::to_string(session_->Line()->port);
        header.baudRate = session_->Line()->rate;
        header.parity = session_->Line()->parity == 2   ? "偶校验"
                        : session_->Line()->parity == 1 ? "奇校验"
                                                   : "无校验";
        header.stopBits = session_->Line()->stopCode == 2 ? 2 : 1;
        header.slave = session_->Line()->slave;
    }
    header.labels = MeasurementRowLabels(session_->Module.channelCount);
    header.decimals.assign(session_->Module.decimals.begin(), session_->Module.decimals.begin() + header.labels.size());
    return header;
}

}  // namespace tarvo
