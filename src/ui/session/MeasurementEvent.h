#pragma once
// A round's MeasurementMessages as one posted Qt event: each owns its values
// and carries their count and the valid flag. Removing pending events of
// this type (the purge) frees their values with them.
#include <QEvent>
#include <vector>

#include "measurement/ReadMeasurementThread.h"

namespace tarvo {

class MeasurementEvent : public QEvent {
  public:
    static QEvent::Type EventType() {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit MeasurementEvent(std::vector<MeasurementMessage>&& messages)
        : QEvent(EventType()), messages_(std::move(messages)) {}
    explicit MeasurementEvent(MeasurementMessage&& message) : QEvent(EventType()) {
        messages_.push_back(std::move(message));
    }
    // In the order they were read.
    const std::vector<MeasurementMessage>& Messages() const { return messages_; }

  private:
    std::vector<MeasurementMessage> messages_;
};

}  // namespace tarvo
