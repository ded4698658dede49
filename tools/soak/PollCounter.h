#pragma once
// The measurement sink of the soak: counts each cycle's message and checks
// that it carries as many values as the polling thread was set up for.

#include <atomic>

#include "measurement/ReadMeasurementThread.h"

namespace tarvo::soak {

class PollCounter : public IMeasurementSink {
  public:
    explicit PollCounter(size_t valueCount) : valueCount_(valueCount) {}
    void PostMeasurement(MeasurementMessage&& message) override {
        ++messages_;
        if (message.valid) ++valid_;
        if (message.values.size() != valueCount_) ++malformed_;
    }
    long Messages() const { return messages_; }
    long Valid() const { return valid_; }
    long Malformed() const { return malformed_; }

  private:
    size_t valueCount_;
    std::atomic<long> messages_{0};
    std::atomic<long> valid_{0};
    std::atomic<long> malformed_{0};
};

}  // namespace tarvo::soak
