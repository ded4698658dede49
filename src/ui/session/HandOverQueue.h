#pragma once
// Items made on a worker thread for an object on the window's thread, handed
// over in batches: the first item of a batch posts one call of the object's
// invokable `method` (by name, so Qt's own event carries it), and that call
// takes every item queued until it runs. The items pass through a mutex of
// ours, where a race detector sees them change hands; Qt's event queue is
// not visible to it.
#include <QMetaObject>
#include <QObject>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvo {

template <typename T>
class HandOverQueue {
  public:
    HandOverQueue(QObject* receiver, const char* method) : receiver_(receiver), method_(method) {}

    // Any thread.
    void Push(T item) {
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = items_.empty();
            items_.push_back(std::move(item));
        }
        if (first) QMetaObject::invokeMethod(receiver_, method_, Qt::QueuedConnection);
    }

    // The receiver's thread: everything queued so far, in order.
    std::vector<T> TakeAll() {
        std::vector<T> items;
        std::lock_guard lock(mutex_);
        items.swap(items_);
        return items;
    }

  private:
    QObject* receiver_;
    const char* method_;
    std::mutex mutex_;
    std::vector<T> items_;
};

}  // namespace tarvo
