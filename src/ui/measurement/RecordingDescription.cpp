#include "RecordingDescription.h"

#include "module/RecordingDescription.h"
#include "session/ModuleSession.h"

namespace tarvo {

RecordingHeader DescribeRecording(const ModuleSession& session) {
    // The line connected, not the settings page edited since; a recording
    // is headed only once a module is connected.
    return DescribeRecording(session.Module, session.Line().value_or(ModuleLine{}));
}

}  // namespace tarvo
