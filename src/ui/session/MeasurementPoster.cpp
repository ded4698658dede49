#include "MeasurementPoster.h"

#include <QCoreApplication>

#include "MeasurementEvent.h"

namespace tarvo {

MeasurementPoster::MeasurementPoster(QObject* receiver) : receiver_(receiver) {}

void MeasurementPoster::PostMeasurement(MeasurementMessage&& message) {
    // The event queue takes ownership and keeps the posting order.
    QCoreApplication::postEvent(receiver_, new MeasurementEvent(std::move(message)));
}

void MeasurementPoster::Purge() {
    QCoreApplication::removePostedEvents(receiver_, MeasurementEvent::EventType());
}

}  // namespace tarvo
