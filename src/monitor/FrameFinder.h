#pragma once
// Finds RTU frames in the bytes of a line by their length rules and CRC
// (FrameRules.h), whatever pieces the bytes come in and whatever gaps lie
// between them: a converter that hands a reply over in 32-byte pieces, or a
// reply that pauses, still gives the frame whole. After noise it
// re-synchronises byte by byte: a byte that starts no frame is noise.
//
// A frame whose length is not all there yet is waited for, unless a
// complete frame with a good CRC begins inside it: frames on a half-duplex
// line never overlap, so the bytes before such a frame are noise. Where a
// position could start a request and a reply alike, the one the exchange
// under way expects is preferred (ExpectReply). Timing is a hint only:
// after a silence of kStaleMicros nothing more is waited for.
//
// Pure: bytes and their times in, frames out; no clock and no port. Each
// position is judged once its bytes are there, so noise costs a few
// operations a byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "HeardFrame.h"

namespace tarvo {

class FrameFinder {
  public:
    // A line quiet this long ends whatever is waiting for bytes, µs: far
    // beyond a converter's latency timer (at most 255 ms) or a gateway's
    // hold-back, so a frame that pauses is never cut by it.
    static constexpr int64_t kStaleMicros = 1000000;
    // A noise run is handed on in pieces of at most this many bytes.
    static constexpr size_t kMaxNoiseRun = 256;

    // Bytes read at `micros` (monotonic).
    void Feed(const uint8_t* bytes, size_t length, int64_t micros);
    // The next frame or run of noise, in line order; false until more bytes
    // (or Idle, or Flush) let one be told.
    bool Next(HeardFrame* frame);
    // Nothing came since the last bytes until `micros`: after kStaleMicros
    // what waits is judged with what is there.
    void Idle(int64_t micros);
    // The stream ended: everything held is judged with what is there.
    void Flush();
    // Forgets everything held (the line's settings changed).
    void Reset();

    // A request to `address` with `function` waits for its reply: a frame
    // that may be that reply or a request is taken as the reply.
    void ExpectReply(uint8_t address, uint8_t function);
    void ExpectNoReply() { expecting_ = false; }

    size_t Held() const { return bytes_.size(); }

  private:
    struct Position {
        uint8_t value = 0;
        int64_t micros = 0;
        // The shapes a frame starting here may have, and whether each
        // complete one has its CRC; judged again once `need` bytes follow
        // (0: judged for good).
        std::array<FrameShape, kMaxFrameShapes> shapes{};
        std::array<bool, kMaxFrameShapes> valid{};
        uint8_t count = 0;
        uint16_t need = 1;
    };
    enum class Verdict { Frame, Wait, NotAFrame };

    void Judge(size_t at);
    void JudgeDue();
    bool CrcAt(size_t at, size_t length) const;
    // The shape to take at the front (Frame); `fallback` gets a complete
    // frame of the role not preferred, if one is there.
    Verdict Decide(FrameShape* shape, FrameShape* fallback) const;
    // The first position after the front where a complete frame with a good
    // CRC starts; 0 when there is none.
    size_t ValidFrameAfterStart() const;
    void Take(const FrameShape& shape, HeardFrame* frame);
    void DropOne();
    bool TakeNoise(HeardFrame* frame);

    std::deque<Position> bytes_;
    HeardFrame noise_;
    HeardFrame ready_;  // a frame found behind noise, handed on next
    bool haveReady_ = false;
    bool ended_ = false;  // Flush or a silence: nothing more is waited for
    int64_t lastMicros_ = 0;
    bool expecting_ = false;
    uint8_t expectedAddress_ = 0;
    uint8_t expectedFunction_ = 0;
};

}  // namespace tarvo
