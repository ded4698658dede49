#include "RecordingDescription.h"

#include "module/RecordingDescription.h"
#include "session/LineSession.h"

namespace tarvo {

RecordingHeader DescribeRecording(const LineSession& session) {
    // The line connected, not the settings page edited since; a recording
    // is headed only once a module is connected.
    return DescribeRecording(session.Module(), session.Line().value_or(BusLine{}));
}

}  // namespace tarvo
