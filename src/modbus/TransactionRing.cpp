/*
 * Entries sit in a fixed vector at (sequence - 1) modulo capacity, and their frames in a byte
 * store at a running byte total modulo its size. Write numbers, stores and places an entry under
 * the ring's one lock, and readers copy out under the same lock. FramesOf compares an entry's
 * frame position with the running total to tell whether its bytes are still there.
 */
#include "TransactionRing.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

TransactionRing::TransactionRing(size_t capacity)
    // Both stores are filled now, so that the process does not grow while
    // the record fills up over a session.
    : records_(capacity), bytes_(capacity * kFrameBytesPerEntry) {}

void TransactionRing::StoreBytes(const uint8_t* bytes, size_t length) {
    // A frame longer than the whole store keeps its tail only; its entry
    // then reads as overwritten.
    for (size_t done = 0; done < length && !bytes_.empty();) {
        const size_t at = bytesWritten_ % bytes_.size();
        // A chunk stops at the store's end; the loop goes on at its start.
        const size_t n = std::min(length - done, bytes_.size() - at);
        std::memcpy(bytes_.data() + at, bytes + done, n);
        done += n;
        bytesWritten_ += n;
    }
}

void TransactionRing::LoadBytes(uint64_t at, size_t length, std::vector<uint8_t>* out) const {
    out->resize(length);
    for (size_t done = 0; done < length;) {
        // Only FramesOf calls this, after it found the store non-empty, so the modulo never
        // divides by zero.
        const size_t from = (at + done) % bytes_.size();
        const size_t n = std::min(length - done, bytes_.size() - from);
        std::memcpy(out->data() + done, bytes_.data() + from, n);
        done += n;
    }
}

uint64_t TransactionRing::Write(TransactionRecord record, const uint8_t* request,
                                size_t requestLength, const uint8_t* reply, size_t replyLength) {
    if (records_.empty()) return 0;
    uint64_t sequence;
    {
        std::lock_guard lock(mutex_);
        sequence = next_++;
        record.sequence = sequence;
        record.framesAt = bytesWritten_;
        // Lengths are capped to fit the fields, and StoreBytes gets the capped lengths, so the
        // stored bytes match what FramesOf reads back.
        record.requestLength = static_cast<uint16_t>(std::min<size_t>(requestLength, 0xFFFF));
        record.replyLength = static_cast<uint16_t>(std::min<size_t>(replyLength, 0xFFFF));
        if (request) StoreBytes(request, record.requestLength);
        if (reply) StoreBytes(reply, record.replyLength);
        records_[(sequence - 1) % records_.size()] = record;
    }
    if (IRecordListener* listener = listener_.load()) listener->RecordWritten(sequence);
    return sequence;
}

uint64_t TransactionRing::CopySince(uint64_t from, std::vector<TransactionRecord>* out,
                                    size_t max) const {
    std::lock_guard lock(mutex_);
    if (records_.empty()) return from;
    // The oldest entry still held.
    const uint64_t oldest = next_ > records_.size() ? next_ - records_.size() : 1;
    uint64_t s = std::max<uint64_t>(from, oldest);
    for (size_t n = 0; s < next_ && n < max; ++s, ++n)
        out->push_back(records_[(s - 1) % records_.size()]);
    // Never less than `from`, so a reader asking ahead of the ring keeps its place.
    return std::max(s, from);
}

bool TransactionRing::FramesOf(const TransactionRecord& record, std::vector<uint8_t>* request,
                               std::vector<uint8_t>* reply) const {
    std::lock_guard lock(mutex_);
    const uint64_t length = uint64_t{record.requestLength} + record.replyLength;
    // Gone when the frame's start lies more than a store behind the running total: e.g. a store of
    // 9600 bytes, total 20000 and framesAt 10000 is 10000 back.
    if (bytes_.empty() || record.framesAt + length > bytesWritten_ ||
        bytesWritten_ - record.framesAt > bytes_.size())
        return false;
    if (request) LoadBytes(record.framesAt, record.requestLength, request);
    if (reply) LoadBytes(record.framesAt + record.requestLength, record.replyLength, reply);
    return true;
}

uint64_t TransactionRing::NextSequence() const {
    std::lock_guard lock(mutex_);
    return next_;
}

}  // namespace tarvo
