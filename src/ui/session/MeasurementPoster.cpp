/*
 * Gathers a polling round's results under a mutex and posts them, when the round ends, as one
 * MeasurementEvent to the receiver.
 */
#include "MeasurementPoster.h"

#include <QCoreApplication>

#include "MeasurementEvent.h"

namespace tarvo {

MeasurementPoster::MeasurementPoster(QObject* receiver) : receiver_(receiver) {}

void MeasurementPoster::PostMeasurement(MeasurementMessage&& message) {
    std::lock_guard lock(mutex_);
    round_.push_back(std::move(message));
}

void MeasurementPoster::RoundEnded() {
    std::vector<MeasurementMessage> round;
    {
        std::lock_guard lock(mutex_);
        round.swap(round_);
    }
    if (round.empty()) return;
    // The event queue takes ownership and keeps the posting order.
    QCoreApplication::postEvent(receiver_, new MeasurementEvent(std::move(round)));
}

void MeasurementPoster::Purge() {
    {
        std::lock_guard lock(mutex_);
        // The round still being gathered goes too, or its results would arrive after the purge in
        // the next event.
        round_.clear();
    }
    QCoreApplication::removePostedEvents(receiver_, MeasurementEvent::EventType());
}

}  // namespace tarvo
