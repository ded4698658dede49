/*
 * Combines replies sent at the same time into what the master receives: the replies' bytes are
 * ANDed position by position, and a longer reply's tail is appended unchanged.
 */
#include "ReplyCollision.h"

#include <algorithm>

#include "SlaveCrc.h"

namespace tarvo::sim {

std::vector<uint8_t> CollideReplies(const std::vector<std::vector<uint8_t>>& replies) {
    std::vector<uint8_t> line;
    int transmitters = 0;
    for (const std::vector<uint8_t>& reply : replies) {
        if (reply.empty()) continue;
        if (transmitters++ == 0) {
            line = reply;
            continue;
        }
        for (size_t i = 0; i < std::min(line.size(), reply.size()); ++i) line[i] &= reply[i];
        if (reply.size() > line.size())
            line.insert(line.end(), reply.begin() + line.size(), reply.end());
    }
    // For example, bytes 0x0F and 0x3C give 0x0C. Flipping every bit of the last byte makes a CRC
    // that happened to match fail.
    if (transmitters > 1 && CrcMatches(line.data(), line.size())) line.back() ^= 0xFF;
    return line;
}

}  // namespace tarvo::sim
