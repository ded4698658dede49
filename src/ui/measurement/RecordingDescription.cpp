#include "RecordingDescription.h"

#include "measurement/MeasurementText.h"
#include "module/ModuleConnection.h"
#include "session/ModuleSession.h"

namespace tarvo {

RecordingHeader DescribeRecording(const ModuleSession& session) {
    RecordingHeader header;
    header.identity = IdentityText(session.Module);
    header.firmware = session.Module.firmware;
    if (session.Line()) {
        header.port = "COM" + std::to_string(session.Line()->port);
        header.baudRate = session.Line()->rate;
        header.parity = session.Line()->parity == 2   ? "偶校验"
                        : session.Line()->parity == 1 ? "奇校验"
                                                      : "无校验";
        header.stopBits = session.Line()->stopCode == 2 ? 2 : 1;
        header.slave = session.Line()->slave;
    }
    header.labels = MeasurementRowLabels(session.Module.channelCount);
    header.decimals.assign(session.Module.decimals.begin(),
                           session.Module.decimals.begin() + header.labels.size());
    return header;
}

}  // namespace tarvo
