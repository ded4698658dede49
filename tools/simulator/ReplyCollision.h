#pragma once
// Two or more modules at one address all answer, and on RS-485 their
// transmitters drive the line at once. Where their bytes differ the byte is
// garbled; and since two modules never start their replies in step to the
// bit, even replies that agree do not come through whole.

#include <cstdint>
#include <vector>

namespace tarvo::sim {

// What the master receives when `replies` (each a whole frame, empty for a
// module that stays silent) go out together. Differing bytes come through as
// the bits both transmitters agree on, the others low (the driver pulling
// low wins); a longer reply's tail comes through as it is. The result of two
// or more replies never passes its CRC: should the combination check (the
// replies agree, or one's bits happen to hide the other's), its last byte is
// spoilt, so a collision never passes as one module's clean reply. One reply
// alone comes through as it is.
std::vector<uint8_t> CollideReplies(const std::vector<std::vector<uint8_t>>& replies);

}  // namespace tarvo::sim
