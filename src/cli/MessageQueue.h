#pragma once
// Hands the polling thread's messages to the command's main thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "measurement/ReadMeasurementThread.h"

namespace tarvo::cli {

class MessageQueue final : public IMeasurementSink {
  public:
    void PostMeasurement(MeasurementMessage&& message) override {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
        }
        ready_.notify_one();
    }
    // Waits up to `ms` for the next message.
    bool Take(int ms, MeasurementMessage* message) {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return !messages_.empty(); }))
            return false;
        *message = std::move(messages_.front());
        messages_.pop_front();
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<MeasurementMessage> messages_;
};

}  // namespace tarvo::cli
