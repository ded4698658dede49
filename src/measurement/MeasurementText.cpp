#include "MeasurementText.h"

#include <QCoreApplication>
#include <charconv>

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
    // As printf's "%.*f" writes it, without its locale and format parsing
    // (the bus view writes some 80 values a round).
    char text[64];
    const std::to_chars_result end = std::to_chars(
        text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, places);
    if (end.ec != std::errc()) return "------";
    return std::string(text, end.ptr);
}

std::string MeasurementRowLabel(int index, int channelCount) {
    // In the language in force: the grid, the trend and a new recording's
    // header show them.
    if (index < channelCount)
        return QCoreApplication::translate("MeasurementText", "通道%1")
            .arg(index + 1)
            .toStdString();
    if (index == channelCount)
        return QCoreApplication::translate("MeasurementText", "冷端CH1").toStdString();
    return QCoreApplication::translate("MeasurementText", "冷端CH8").toStdString();
}

std::vector<std::string> MeasurementRowLabels(int channelCount) {
    std::vector<std::string> labels;
    for (int i = 0; i < channelCount + 2; ++i)
        labels.push_back(MeasurementRowLabel(i, channelCount));
    return labels;
}

}  // namespace tarvo
