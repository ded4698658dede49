#pragma once
// The header block of a measurement recording, made from the module
// connected and the line it was connected on; the window's recording and
// `monitor --csv` write the same one.

#include "measurement/MeasurementRecorder.h"
#include "module/BusLine.h"
#include "module/ModuleConnection.h"

namespace tarvo {

// One label and its decimals per value of a message: the module's channels,
// then both cold junctions. A "COMn" port is written in upper case, a device
// path as it is.
RecordingHeader DescribeRecording(const ModuleInfo& module, const BusLine& line);

}  // namespace tarvo
