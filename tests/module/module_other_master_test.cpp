// What listening to a line before the first request makes of the bytes it
// heard: frames with a valid CRC found wherever they start, noise apart.

#include <gtest/gtest.h>

#include <QByteArray>

#include "module/OtherMaster.h"

namespace tarvo::test {
namespace {

std::vector<uint8_t> Hex(const char* text) {
    const QByteArray bytes = QByteArray::fromHex(text);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(OtherMasterFrames, FoundWhereverTheyStartAndNoiseIsNone) {
    const struct {
        const char* bytes;
        int frames;
        std::vector<uint8_t> slaves;
    } cases[] = {
        // A read of 16 input registers of slave 1, then a reply's head cut off.
        {"010400000010f1c6"
         "01042000",
         1,
         {1}},
        // Noise before a request, then an exception reply of slave 5.
        {"ffff"
         "010400000010f1c6"
         "0584028300",
         2,
         {1, 5}},
        // A reply of two registers from slave 2 (byte count 4), twice.
        {"020404000100021885"
         "020404000100021885",
         2,
         {2}},
        // The same reply with one bit flipped: no frame.
        {"020404000100031885", 0, {}},
        {"00ff11223344556677", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<uint8_t> slaves;
        EXPECT_EQ(CountFrames(Hex(c.bytes), &slaves), c.frames);
        EXPECT_EQ(slaves, c.slaves);
    }
}

}  // namespace
}  // namespace tarvo::test
