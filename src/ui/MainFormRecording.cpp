// What a recording's header says about the connected module and the line:
// taken when connecting succeeds, from the values that connection used.
#include "MainForm.h"
#include "module/RecordingDescription.h"

namespace tarvo {

RecordingHeader TMainForm::DescribeRecording() const {
    // The line connected, not the settings page edited since; a recording
    // is headed only once a module is connected.
    return tarvo::DescribeRecording(session_->Module, session_->Line().value_or(ModuleLine{}));
}

}  // namespace tarvo
