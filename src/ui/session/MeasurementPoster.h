#pragma once
// Hands each polling result to the GUI thread as a posted MeasurementEvent.
// Posting never waits for the GUI thread, so a window that pauses polling
// while a result is on its way is never stalled by the hand-over.
#include <QObject>

#include "measurement/ReadMeasurementThread.h"

namespace tarvo {

class MeasurementPoster : public IMeasurementSink {
  public:
    // `receiver` must outlive every thread that posts through this object
    // (the main window owns both and stops the thread first).
    explicit MeasurementPoster(QObject* receiver);

    // Called on the polling thread.
    void PostMeasurement(MeasurementMessage&& message) override;
    // Drops every result still queued for the receiver, values and all.
    void Purge();

  private:
    QObject* receiver_;
};

}  // namespace tarvo
