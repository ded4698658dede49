/*
 * Reads the channels' and both cold junctions' values in one function-4 read and, for the report,
 * turns each into its row label and display text.
 */
#include "LiveValues.h"

#include <algorithm>

#include "measurement/MeasurementText.h"
#include "modbus/Modbus.h"

namespace tarvo {
namespace {

// Channels plus the two cold junctions.
constexpr int kColdJunctions = 2;
// Caps the values read and sizes the buffer: with 8 channels, count = min(8 + 2, 13) = 10 values.
constexpr int kMaxLiveValues = 13;

}  // namespace

int32_t ReadLiveFloats(const ModuleLink& link, uint8_t channelCount, std::vector<float>* values,
                       ReadFailure* failure) {
    // Cleared first, so any failure leaves the caller an empty vector.
    values->clear();
    const int count = std::min<int>(channelCount + kColdJunctions, kMaxLiveValues);
    float read[kMaxLiveValues] = {};
    int32_t result = 0;
    if (!link.access.ReadInputValues(link.caller, link.slave, &result, static_cast<uint8_t>(count),
                                     0, read)) {
        // The user stopped it: no fault of the module's to report.
        if (IsCancelResult(result)) return kConfigCancelled;
        if (failure) {
            failure->kind = ReadFailureKind::Line;
            // A failed read that set no result is reported as a time-out.
            failure->lineResult = result == 0 ? kResultTimeout : result;
        }
        return kConfigReadFailed;
    }
    // Only the first `count` values are kept, in the order sent.
    values->assign(read, read + count);
    return kConfigOk;
}

int32_t ReadLiveValues(const ModuleLink& link, uint8_t channelCount, const uint8_t* decimals,
                       std::vector<LiveValue>* values, ReadFailure* failure) {
    values->clear();
    std::vector<float> read;
    const int32_t result = ReadLiveFloats(link, channelCount, &read, failure);
    if (result != kConfigOk) return result;
    for (size_t i = 0; i < read.size(); ++i)
        values->push_back({MeasurementRowLabel(int(i), channelCount),
                           MeasurementText(read[i], decimals ? decimals[i] : 1, true)});
    return kConfigOk;
}

}  // namespace tarvo
