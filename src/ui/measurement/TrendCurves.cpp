#include "TrendCurves.h"

#include <cmath>

#include "measurement/MeasurementText.h"

namespace tarvo {

TrendCurves::TrendCurves() : origin_(QDateTime::currentDateTime()) {
    for (auto& s : series_) s = std::make_unique<TrendSeries>();
}

int TrendCurves::CurveOf(size_t index, size_t valueCount) {
    if (valueCount < 2 || index >= valueCount) return -1;
    const size_t channels = valueCount - 2;
    if (index < channels) return index < kFirstColdJunction ? int(index) : -1;
    return kFirstColdJunction + int(index - channels);
}

std::string TrendCurves::Label(int curve) {
    if (curve < 0 || curve >= kCurveCount) return {};
    if (curve < kFirstColdJunction) return MeasurementRowLabels(curve + 1)[size_t(curve)];
    // The cold-junction labels follow the channels' in the list.
    return MeasurementRowLabels(0)[size_t(curve - kFirstColdJunction)];
}

void TrendCurves::Append(const MeasurementMessage& message, int64_t ms) {
    auto close = [&](int curve, int64_t at) {
        if (!open_[curve]) return;
        series_[curve]->AppendGap(at);
        open_[curve] = false;
    };
    // Silence longer than a pause: the lines stop where the last values were.
    if (lastMs_ >= 0 && ms - lastMs_ > pauseMs_)
        for (int c = 0; c < kCurveCount; ++c) close(c, lastMs_);
    lastMs_ = ms;
    ++messages_;
    valueCount_ = message.values.size();

    std::array<bool, kCurveCount> fed{};
    for (size_t i = 0; i < message.values.size(); ++i) {
        const int curve = CurveOf(i, message.values.size());
        if (curve < 0) continue;
        fed[curve] = true;
        const float v = message.values[i];
        if (message.valid == 0 || MeasurementMarker(v, true) || !std::isfinite(v)) {
            // A gap point, once: a long outage costs one point, not one a poll.
            close(curve, ms);
            continue;
        }
        series_[curve]->Append(ms, v);
        open_[curve] = true;
    }
    for (int c = 0; c < kCurveCount; ++c)
        if (!fed[c]) close(c, ms);
}

}  // namespace tarvo
