#pragma once
// Cuts the byte stream from the master into request frames. A frame is
// complete as soon as its function code tells its length, so the module can
// answer without waiting for the 3.5-character silence; the silence is only
// the fallback for unknown function codes and for garbage.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo::sim {

class RequestAssembler {
  public:
    // `silenceMs`: a gap this long ends whatever has been collected.
    explicit RequestAssembler(int silenceMs) : silenceMs_(silenceMs) {}

    // Adds received bytes; `nowMs` is a monotonic time in milliseconds.
    void Feed(const uint8_t* bytes, size_t length, int64_t nowMs);

    // Takes the next frame when one is complete. Frames of known length come
    // with a good CRC (leading bytes that spoil it are skipped); a frame of
    // unknown layout comes after the silence, as collected.
    bool Next(int64_t nowMs, std::vector<uint8_t>* frame);

    // Forgets what is pending (a new client's stream begins).
    void Clear() { pending_.clear(); }

    // Milliseconds until the silence ends what is pending; -1 when nothing is.
    int MsUntilSilence(int64_t nowMs) const;

  private:
    bool TakeKnownLength(std::vector<uint8_t>* frame);

    int silenceMs_;
    int64_t lastByteMs_ = 0;
    std::vector<uint8_t> pending_;
};

}  // namespace tarvo::sim
