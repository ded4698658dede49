// Arbitrary bytes on a line a monitor listens to, in pieces of any size:
// the frame finder and the pairing must neither misbehave nor lose, invent
// or reorder a byte, and hand on no frame whose length rule or CRC fails.
// The first byte of the input chooses the piece sizes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "monitor/HeardLine.h"

namespace {

using namespace tarvo;

void Check(bool ok) {
    if (!ok) std::abort();
}

// A frame handed on must be of a shape its bytes allow, with its CRC.
void CheckFrame(const HeardFrame& f) {
    if (f.role == FrameRole::Noise) {
        Check(!f.bytes.empty() && f.bytes.size() <= FrameFinder::kMaxNoiseRun);
        return;
    }
    Check(CrcMatches(f.bytes.data(), f.bytes.size()));
    FrameShape shapes[kMaxFrameShapes];
    const size_t count = FrameShapes(f.bytes.data(), f.bytes.size(), shapes);
    bool fits = false;
    for (size_t i = 0; i < count; ++i)
        fits = fits || (shapes[i].length == f.bytes.size() && shapes[i].role == f.role);
    Check(fits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 64;
    ++data;
    --size;
    std::vector<uint8_t> out;
    HeardLine line(
        [](HeardEntry&& e) {
            Check(e.record.kind != RecordKind::LinkEvent);
            Check(e.record.heard != HeardAs::NotHeard);
        },
        [&out](const HeardFrame& f) {
            CheckFrame(f);
            out.insert(out.end(), f.bytes.begin(), f.bytes.end());
        });
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = piece < size - at ? piece : size - at;
        line.Feed(data + at, n, static_cast<int64_t>(at));
    }
    line.Finish();
    // Every byte comes out once, in order.
    Check(out.size() == size && std::equal(out.begin(), out.end(), data));
    return 0;
}
