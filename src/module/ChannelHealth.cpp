/*
 * Recognises the module's marker values among live readings and turns them into per-channel marks
 * and a short text code. ReadChannelHealth reads the live floats once and passes them to
 * SpecialChannels, which tests each one with SpecialValueOf. ChannelMarksCode formats the result
 * for the record.
 */
#include "ChannelHealth.h"

#include <algorithm>

#include "module/LiveValues.h"

namespace tarvo {

bool SpecialValueOf(float value, ChannelSpecial* kind) {
    // Exact single-precision comparisons: the module sends these as markers.
    if (value == -88888.0f)
        *kind = ChannelSpecial::Off;
    else if (value == -99999.0f)
        *kind = ChannelSpecial::UnderRange;
    else if (value == 99999.0f)
        *kind = ChannelSpecial::OverRange;
    else
        return false;
    return true;
}

std::vector<ChannelMark> SpecialChannels(const std::vector<float>& values, int channelCount) {
    std::vector<ChannelMark> marks;
    // Scans only channels present in both the count and the vector: a count of 8 with 6 values
    // checks 6.
    const int n = std::min<int>(channelCount, int(values.size()));
    for (int c = 0; c < n; ++c) {
        // The mark numbers channels from 1, so index 0 becomes channel 1. The kind is set only
        // when a marker matches.
        ChannelMark mark{c + 1};
        if (SpecialValueOf(values[size_t(c)], &mark.kind)) marks.push_back(mark);
    }
    return marks;
}

int32_t ReadChannelHealth(const ModuleLink& link, uint8_t channelCount,
                          std::vector<ChannelMark>* marks, ReadFailure* failure) {
    // Clears the marks first, so a failed or cancelled read leaves them empty; they are filled
    // only on kConfigOk.
    marks->clear();
    std::vector<float> values;
    const int32_t read = ReadLiveFloats(link, channelCount, &values, failure);
    if (read == kConfigOk) *marks = SpecialChannels(values, channelCount);
    return read;
}

std::string ChannelMarksCode(const std::vector<ChannelMark>& marks) {
    std::string code;
    for (const ChannelMark& mark : marks) {
        if (!code.empty()) code += ' ';
        code += std::to_string(mark.channel) + ':';
        // Any kind other than Off and UnderRange prints as "over". For example, {2, Off} and {5,
        // OverRange} give "2:off 5:over".
        code += mark.kind == ChannelSpecial::Off          ? "off"
                : mark.kind == ChannelSpecial::UnderRange ? "under"
                                                          : "over";
    }
    return code;
}

}  // namespace tarvo
