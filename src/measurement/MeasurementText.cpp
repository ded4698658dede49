#include "MeasurementText.h"

#include <cstdio>

namespace tarvo {

const char* MeasurementMarker(float value, bool valid) {
    // Exact single-precision comparisons: the module sends these as markers.
    if (!valid || value == -88888.0f) return "------";
    if (value == -99999.0f) return "-OL";
    if (value == 99999.0f) return "+OL";
    return nullptr;
}

std::string MeasurementText(float value, uint8_t decimals, bool valid) {
    if (const char* marker = MeasurementMarker(value, valid)) return marker;
    // The module reports 0..4 places; a wild status byte must not make a
    // cell hundreds of characters wide.
    const int places = decimals > 9 ? 9 : decimals;
    char text[64];
    std::snprintf(text, sizeof text, "%0.*f", places, static_cast<double>(value));
    return text;
}

std::string MeasurementRowLabel(int index, int channelCount) {
    if (index < channelCount) return "通道" + std::to_string(index + 1);
    return index == channelCount ? "冷端CH1" : "冷端CH8";
}

std::vector<std::string> MeasurementRowLabels(int channelCount) {
    std::vector<std::string> labels;
    for (int i = 0; i < channelCount + 2; ++i)
        labels.push_back(MeasurementRowLabel(i, channelCount));
    return labels;
}

}  // namespace tarvo
