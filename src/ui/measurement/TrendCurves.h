#pragma once
// The curves of the trend window: one per row of the measurement grid (eight
// channels and the two cold junctions), fed with every measurement message
// since the start whether the window shows them or not. A curve belongs to
// its row's label, so a module with fewer channels still puts its cold
// junctions on the cold-junction curves.
//
// Where there is no value the curve gets a gap: a failed poll or a lost link
// (the message is not valid), a marker value (channel off, over or under
// range), a pause in the messages (page reads, dialogs), a row the current
// module does not have.
#include <QDateTime>
#include <array>
#include <memory>
#include <string>

#include "measurement/ReadMeasurementThread.h"
#include "toolkit/TrendSeries.h"

namespace tarvo {

class TrendCurves {
  public:
    static constexpr int kCurveCount = 10;  // eight channels, two cold junctions
    static constexpr int kFirstColdJunction = 8;
    // A longer silence than this between two messages is a pause.
    static constexpr int64_t kDefaultPauseMs = 1000;

    TrendCurves();

    // Takes `message` at `ms` milliseconds after the start.
    void Append(const MeasurementMessage& message, int64_t ms);
    // The curve of value `index` of a message of `valueCount` values
    // (channels, then the two cold junctions); -1 when there is none.
    static int CurveOf(size_t index, size_t valueCount);
    static std::string Label(int curve);

    const TrendSeries& Series(int curve) const { return *series_[curve]; }
    // Rows of the last message: the curves the module has.
    size_t ValueCount() const { return valueCount_; }
    int64_t Messages() const { return messages_; }
    // Local time at the start, the origin of the time axis.
    const QDateTime& Origin() const { return origin_; }
    void SetOrigin(const QDateTime& origin) { origin_ = origin; }
    void SetPauseMs(int64_t ms) { pauseMs_ = ms; }

  private:
    std::array<std::unique_ptr<TrendSeries>, kCurveCount> series_;
    // Whether each curve's last point is a value, so one gap ends it.
    std::array<bool, kCurveCount> open_{};
    QDateTime origin_;
    int64_t lastMs_ = -1;
    int64_t pauseMs_ = kDefaultPauseMs;
    size_t valueCount_ = 0;
    int64_t messages_ = 0;
};

}  // namespace tarvo
