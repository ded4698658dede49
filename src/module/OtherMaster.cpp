/*
 * Listens to a serial line for a set time and judges what it heard. ListenForOtherMaster collects
 * the bytes, then CountFrames scans them for Modbus frames with a valid CRC at any offset. The
 * outcome is another master when frames were found, noise for bytes without frames, or quiet.
 */
#include "OtherMaster.h"

#include <algorithm>
#include <chrono>

#include "modbus/Modbus.h"

namespace tarvo {
namespace {

// A few hundred bytes at most in the listening window at 115200; more says
// nothing new.
constexpr size_t kKeptBytes = 4096;

bool FrameAt(const std::vector<uint8_t>& bytes, size_t at, size_t length) {
    // Five bytes is the shortest frame, an exception reply; only addresses 1 to 247 count, so
    // broadcast 0 is refused.
    if (length < 5 || at + length > bytes.size()) return false;
    const uint8_t address = bytes[at];
    if (address == 0 || address > 247) return false;
    // The CRC is checked with its low byte first, as stored in the frame.
    const uint16_t crc = ModbusCrc16(0xFFFF, bytes.data() + at, length - 2);
    return bytes[at + length - 2] == (crc & 0xFF) && bytes[at + length - 1] == (crc >> 8);
}

}  // namespace

int CountFrames(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* slaves) {
    int frames = 0;
    size_t at = 0;
    while (at + 5 <= bytes.size()) {
        // A request is 8 bytes (read or write of one item); a reply says its
        // length in its third byte; an exception reply is 5 bytes.
        const size_t lengths[] = {8, size_t(bytes[at + 2]) + 5, 5};
        size_t found = 0;
        for (const size_t length : lengths)
            if (FrameAt(bytes, at, length)) {
                found = length;
                break;
            }
        if (found == 0) {
            // With no frame here, the window slides by one byte, so frames buried in noise are
            // still found.
            ++at;
            continue;
        }
        ++frames;
        // Addresses are kept once each, in the order first seen.
        if (slaves && std::find(slaves->begin(), slaves->end(), bytes[at]) == slaves->end())
            slaves->push_back(bytes[at]);
        at += found;
    }
    return frames;
}

int32_t ListenForOtherMaster(ISerialPort& port, int listenMs, LineHeard* heard) {
    *heard = {};
    if (!port.Active()) return kLineClosed;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(listenMs);
    std::vector<uint8_t> bytes;
    uint8_t buffer[256];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        // A wait that ends without data just re-reads the time left until the window closes.
        if (!port.WaitReadable(static_cast<int>(left))) continue;
        const int count = port.Read(buffer, sizeof buffer);
        // A read error ends the listen as a closed line, even when bytes were heard.
        if (count < 0) return kLineClosed;
        heard->bytes += count;
        // Bytes stop being kept once 4096 are held, though the last read may add up to 256 more;
        // heard->bytes counts them all.
        if (bytes.size() < kKeptBytes) bytes.insert(bytes.end(), buffer, buffer + count);
    }
    heard->frames = CountFrames(bytes, &heard->slaves);
    // Frames outrank noise, and noise outranks quiet.
    if (heard->frames > 0) return kLineOtherMaster;
    return heard->bytes > 0 ? kLineNoise : kLineQuiet;
}

}  // namespace tarvo
