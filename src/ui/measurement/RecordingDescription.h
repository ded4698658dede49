#pragma once
// What a recording's header says about the connected module and the line.
#include "measurement/MeasurementRecorder.h"

namespace tarvo {

class LineSession;

// The session's module and the line it was connected on (not the settings
// page, which may have been edited since).
RecordingHeader DescribeRecording(const LineSession& session);

}  // namespace tarvo
