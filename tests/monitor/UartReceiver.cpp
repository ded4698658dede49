/*
 * Works out what a receiver set to other serial settings reads of bytes sent at a line's settings.
 * LineLevels gives the line's level at any moment from the sent bytes. ReceiveAs finds each
 * falling edge with NextLow, samples start, data, parity and stop in the middle of each receiver
 * bit, and turns the samples into a byte. SameFormat lets matching settings skip the simulation
 * and return the bytes as sent.
 */
#include "UartReceiver.h"

#include <cmath>

namespace tarvo::test {
namespace {

int ParityBits(const SerialSettings& s) {
    return s.parityCode != 0 ? 1 : 0;
}

// The parity bit a character carries: odd parity makes the ones odd.
int ParityBit(uint8_t data, uint8_t parityCode) {
    int ones = 0;
    for (int i = 0; i < 8; ++i) ones += (data >> i) & 1;
    // With odd parity (code 1), 0x03 has two ones, so the bit is 1. Any other code gives even
    // parity, which makes the bit 0 for 0x03.
    return parityCode == 1 ? (ones + 1) % 2 : ones % 2;
}

class LineLevels {
  public:
    // A character is a start bit, 8 data bits, a parity bit if any, and one or two stop bits: 8E1
    // and 8N2 give 11 bits, and 8N1 gives 10.
    LineLevels(const std::vector<uint8_t>& sent, const SerialSettings& line)
        : sent_(sent),
          line_(line),
          bitSeconds_(1.0 / line.baudRate),
          charBits_(1 + 8 + ParityBits(line) + (line.stopBitsCode != 0 ? 2 : 1)) {}

    double End() const { return static_cast<double>(sent_.size()) * charBits_ * bitSeconds_; }
    double BitSeconds() const { return bitSeconds_; }

    int At(double t) const {
        if (t < 0 || t >= End()) return 1;  // idle
        // At 9600 baud (about 104.2 µs a bit), t = 1.2 ms is bit 11, which at 11 bits a byte is
        // the start bit of the second byte.
        const long bit = static_cast<long>(std::floor(t / bitSeconds_));
        const uint8_t data = sent_[static_cast<size_t>(bit / charBits_)];
        const int j = static_cast<int>(bit % charBits_);
        if (j == 0) return 0;  // start bit
        if (j <= 8) return (data >> (j - 1)) & 1;
        if (j == 9 && ParityBits(line_)) return ParityBit(data, line_.parityCode);
        return 1;  // stop bits
    }

    // The first moment from `t` on at which the line is low; negative when
    // it stays high.
    double NextLow(double t) const {
        if (At(t) == 0) return t;
        // Walks bit boundaries from t, judging each bit by its middle, and returns the boundary
        // where a low bit begins.
        for (double b = std::ceil(t / bitSeconds_) * bitSeconds_; b < End(); b += bitSeconds_)
            if (At(b + bitSeconds_ / 2) == 0) return b;
        return -1;
    }

  private:
    const std::vector<uint8_t>& sent_;
    SerialSettings line_;
    double bitSeconds_;
    int charBits_;
};

}  // namespace

bool SameFormat(const SerialSettings& line, const SerialSettings& receiver) {
    // A receiver checks one stop bit, so two on the line read well too.
    return line.baudRate == receiver.baudRate && line.parityCode == receiver.parityCode &&
           (receiver.stopBitsCode == 0 || line.stopBitsCode != 0);
}

std::vector<uint8_t> ReceiveAs(const std::vector<uint8_t>& sent, const SerialSettings& line,
                               const SerialSettings& receiver) {
    if (SameFormat(line, receiver)) return sent;
    const LineLevels levels(sent, line);
    const double rb = 1.0 / receiver.baudRate;
    const bool parity = receiver.parityCode != 0;
    std::vector<uint8_t> got;
    for (double t = 0;;) {
        const double start = levels.NextLow(t);
        if (start < 0) break;
        // The start bit must still be low half a receiver bit after the edge. Otherwise the search
        // resumes a quarter of a line bit past that sample.
        if (levels.At(start + rb / 2) != 0) {
            t = start + rb / 2 + levels.BitSeconds() / 4;  // a glitch, no start bit
            continue;
        }
        uint8_t data = 0;
        for (int i = 0; i < 8; ++i)
            data |= static_cast<uint8_t>(levels.At(start + (1.5 + i) * rb) << i);
        bool error = false;
        // Data bits are sampled 1.5 to 8.5 receiver bits after the edge, parity at 9.5, and stop
        // at 9.5 or 10.5.
        double stopAt = start + 9.5 * rb;
        if (parity) {
            error = levels.At(stopAt) != ParityBit(data, receiver.parityCode);
            stopAt += rb;
        }
        const int stop = levels.At(stopAt);
        error = error || stop == 0;
        const bool breakCondition = stop == 0 && data == 0;
        // With parity, a parity or stop error yields 0. A break (low stop and zero data) always
        // yields 0. Without parity, a framing error keeps the sampled data.
        got.push_back(breakCondition || (error && parity) ? uint8_t(0) : data);
        // The next edge is sought from the stop sample; if that sample was low, it becomes the
        // next start at once.
        t = stopAt;
    }
    return got;
}

}  // namespace tarvo::test
