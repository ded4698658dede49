#pragma once
// Hands the polling results to the GUI thread as posted MeasurementEvents,
// one per round: a line of eight modules wakes the window about four times
// a second instead of thirty. Posting never waits for the GUI thread, so a
// window that pauses polling while a result is on its way is never stalled
// by the hand-over.
#include <QObject>
#include <mutex>
#include <vector>

#include "measurement/ReadMeasurementThread.h"

namespace tarvo {

class MeasurementPoster : public IMeasurementSink {
  public:
    // `receiver` must outlive every thread that posts through this object
    // (the main window owns both and stops the thread first).
    explicit MeasurementPoster(QObject* receiver);

    // Called on the polling thread: kept until the round ends.
    void PostMeasurement(MeasurementMessage&& message) override;
    // Called on the polling thread: posts the round's results as one event.
    void RoundEnded() override;
    // Drops every result not yet delivered to the receiver, values and all.
    void Purge();

  private:
    QObject* receiver_;
    std::mutex mutex_;
    std::vector<MeasurementMessage> round_;
};

}  // namespace tarvo
