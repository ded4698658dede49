#pragma once
// The MeasurementMessage as a posted Qt event: it owns its values and carries
// their count and the valid flag. Removing pending events of this type (the
// purge) frees their values with them.
#include <QEvent>

#include "measurement/ReadMeasurementThread.h"

namespace tarvo {

class MeasurementEvent : public QEvent {
  public:
    static QEvent::Type EventType() {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit MeasurementEvent(MeasurementMessage&& message)
        : QEvent(EventType()), message_(std::move(message)) {}
    const MeasurementMessage& Message() const { return message_; }

  private:
    MeasurementMessage message_;
};

}  // namespace tarvo
