#include "RequestAssembler.h"

#include "SlaveCrc.h"
#include "SlaveFrame.h"

namespace tarvo::sim {
namespace {

// What is kept while no frame is found: a server's read (512 bytes, maybe
// several requests a master sent without waiting) plus a request cut at its
// end (an RTU frame is at most 256 bytes). Anything older is noise.
constexpr size_t kMaxPending = 1024;

}  // namespace

void RequestAssembler::Feed(const uint8_t* bytes, size_t length, int64_t nowMs) {
    if (length == 0) return;
    if (!pending_.empty() && nowMs - lastByteMs_ >= silenceMs_) pending_.clear();
    pending_.insert(pending_.end(), bytes, bytes + length);
    if (pending_.size() > kMaxPending)
        pending_.erase(pending_.begin(), pending_.end() - kMaxPending);
    lastByteMs_ = nowMs;
}

bool RequestAssembler::TakeKnownLength(std::vector<uint8_t>* frame) {
    // Noise in front shifts every field; a frame that checks out further on
    // means the bytes before it were noise. Nothing is dropped before such a
    // frame is found, so a request still arriving is never cut.
    for (size_t offset = 0; offset + 2 <= pending_.size(); ++offset) {
        const uint8_t* start = pending_.data() + offset;
        const size_t have = pending_.size() - offset;
        const int length = RequestLength(start, have);
        if (length <= 0 || have < static_cast<size_t>(length)) continue;
        if (!CrcMatches(start, length)) continue;
        frame->assign(start, start + length);
        pending_.erase(pending_.begin(), pending_.begin() + offset + length);
        return true;
    }
    return false;
}

bool RequestAssembler::Next(int64_t nowMs, std::vector<uint8_t>* frame) {
    if (TakeKnownLength(frame)) return true;
    if (pending_.empty() || nowMs - lastByteMs_ < silenceMs_) return false;
    const bool unknownLayout = RequestLength(pending_.data(), pending_.size()) < 0;
    if (unknownLayout) frame->assign(pending_.begin(), pending_.end());
    pending_.clear();
    return unknownLayout;
}

int RequestAssembler::MsUntilSilence(int64_t nowMs) const {
    if (pending_.empty()) return -1;
    const int64_t left = lastByteMs_ + silenceMs_ - nowMs;
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace tarvo::sim
