#pragma once
// The master's transaction record: a ring of the last `capacity` entries and
// of their frames, written by the master under its lock (and by whoever sees
// a link event) without allocating, read by copying entries out by sequence
// number. The frames go to a byte store of their own; an old entry's frames
// may be overwritten before the entry itself (FramesOf then says so).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "TransactionRecord.h"

namespace tarvo {

// Told of every entry written, on the writer's thread, after the ring's own
// lock was released (the master's may still be held: a listener must not
// start a transaction).
class IRecordListener {
  public:
    virtual ~IRecordListener() = default;
    virtual void RecordWritten(uint64_t sequence) = 0;
};

class TransactionRing {
  public:
    // Bytes of frames kept per entry: a poll of ten values takes 53.
    static constexpr size_t kFrameBytesPerEntry = 96;

    explicit TransactionRing(size_t capacity);
    TransactionRing(const TransactionRing&) = delete;
    TransactionRing& operator=(const TransactionRing&) = delete;

    // Writes `record` (its sequence and frame position are assigned) with
    // its frames; returns the sequence. A ring of capacity 0 keeps nothing.
    uint64_t Write(TransactionRecord record, const uint8_t* request, size_t requestLength,
                   const uint8_t* reply, size_t replyLength);

    // Appends the entries from sequence `from` on (at most `max`) to `out`
    // and returns the sequence to ask for next. Entries already overwritten
    // are skipped: the first one copied may come after `from`.
    uint64_t CopySince(uint64_t from, std::vector<TransactionRecord>* out, size_t max) const;
    // The frames of `record` (from this ring); false when they were
    // overwritten since.
    bool FramesOf(const TransactionRecord& record, std::vector<uint8_t>* request,
                  std::vector<uint8_t>* reply) const;

    // The sequence the next entry gets (1 for the first).
    uint64_t NextSequence() const;
    size_t Capacity() const { return records_.size(); }

    void SetListener(IRecordListener* listener) { listener_ = listener; }

  private:
    void StoreBytes(const uint8_t* bytes, size_t length);
    void LoadBytes(uint64_t at, size_t length, std::vector<uint8_t>* out) const;

    mutable std::mutex mutex_;
    std::vector<TransactionRecord> records_;
    std::vector<uint8_t> bytes_;
    uint64_t next_ = 1;
    uint64_t bytesWritten_ = 0;
    std::atomic<IRecordListener*> listener_{nullptr};
};

}  // namespace tarvo
