/*
 * Tests the bus line's encodings and texts. Each parity has a port code, a letter, a displayed
 * text, a settings-page list index and a word, and each of these maps back to the same parity.
 * Names outside these are refused without touching the output. Further tests fix the rate list,
 * the factory line defaults, the line and format texts, the parsing of COM names and the recording
 * header built from a module and its line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "BusLine.h"
#include "RecordingDescription.h"

namespace tarvo {
namespace {

// One parity under each of its encodings. listIndex is its place on the settings page, which
// differs from portCode for odd and even.
struct ParityCase {
    Parity parity;
    uint8_t portCode;
    char letter;
    std::string text;
    int listIndex;
    std::string word;
};

// The settings page lists 无校验, 偶校验, 奇校验; the port and the module's
// files count none, odd, even.
const ParityCase kParities[] = {
    {Parity::None, 0, 'N', "无校验", 0, "none"},
    {Parity::Odd, 1, 'O', "奇校验", 2, "odd"},
    {Parity::Even, 2, 'E', "偶校验", 1, "even"},
};

TEST(LineParity, EveryEncodingNamesTheParityAndLeadsBackToIt) {
    for (const ParityCase& c : kParities) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ParityPortCode(c.parity), c.portCode);
        EXPECT_EQ(ParityLetter(c.parity), c.letter);
        EXPECT_EQ(ParityText(c.parity), c.text);
        EXPECT_EQ(ParityListIndex(c.parity), c.listIndex);
        EXPECT_EQ(ParityWord(c.parity), c.word);

        // Each way back starts from another parity, so a miss cannot pass.
        const Parity other = c.parity == Parity::None ? Parity::Even : Parity::None;
        // Seeded with a different parity, so a lookup that returns true without writing fails the
        // check below.
        Parity back[4] = {other, other, other, other};
        EXPECT_TRUE(ParityFromPortCode(c.portCode, &back[0]));
        EXPECT_TRUE(ParityFromLetter(c.letter, &back[1]));
        EXPECT_TRUE(ParityFromListIndex(c.listIndex, &back[2]));
        EXPECT_TRUE(ParityFromWord(c.word, &back[3]));
        for (Parity p : back) EXPECT_EQ(p, c.parity);
    }
}

TEST(LineParity, TheSettingsPageListsNoneEvenOdd) {
    EXPECT_EQ(ParityList(), (std::array<Parity, 3>{Parity::None, Parity::Even, Parity::Odd}));
}

TEST(LineParity, NamesOfNoParityAreRefusedAndLeaveTheValue) {
    Parity p = Parity::Odd;
    // 3 and 4 are the port's mark and space, which the tool does not offer.
    EXPECT_FALSE(ParityFromPortCode(3, &p));
    EXPECT_FALSE(ParityFromPortCode(4, &p));
    // Letters and words match only in their exact case, as 'e' and "Even" show.
    EXPECT_FALSE(ParityFromLetter('e', &p));
    EXPECT_FALSE(ParityFromLetter('M', &p));
    EXPECT_FALSE(ParityFromLetter('\0', &p));
    // Indices outside 0..2 are refused.
    EXPECT_FALSE(ParityFromListIndex(-1, &p));
    EXPECT_FALSE(ParityFromListIndex(3, &p));
    EXPECT_FALSE(ParityFromWord("Even", &p));
    EXPECT_FALSE(ParityFromWord("", &p));
    EXPECT_EQ(p, Parity::Odd);
}

TEST(LineRates, TheSettingsPageListInOrderWithTheFactoryRateAsFallBack) {
    const uint32_t expected[] = {9600, 19200, 38400, 57600, 115200, 230400, 336000, 500000};
    ASSERT_EQ(kLineRates.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(kLineRates[i], expected[i]);
        // Index and rate map both ways for each of the eight listed rates.
        EXPECT_EQ(RateListIndex(expected[i]), int(i));
        EXPECT_EQ(RateOfListIndex(int(i)), expected[i]);
    }
    // A rate that is not on the list has no index.
    EXPECT_EQ(RateListIndex(4800), -1);
    EXPECT_EQ(RateListIndex(0), -1);
    // Any index outside 0..7 falls back to 19200.
    for (int outside : {-1, 8, 1000}) EXPECT_EQ(RateOfListIndex(outside), 19200u) << outside;
}

TEST(ModuleLineDefaults, TheModulesFactoryLineAndTheSettingsPagesTiming) {
    const BusLine line;
    EXPECT_EQ(line.port, "");
    // The fourth field is the data bit count; leaving it out gives 8, as the cases below show.
    EXPECT_EQ(line.format, (LineFormat{19200, Parity::Even, 1, 8}));
    EXPECT_EQ(line.timeoutMs, 1000);
    EXPECT_EQ(line.retries, 5);
    EXPECT_EQ(line.delayBeforeSendMs, 1);
    EXPECT_FALSE(line.busIdleWait);
    EXPECT_EQ(LineFormatText(line.format), "19200 8E1");
}

TEST(ModuleLineText, RateDataBitsParityLetterAndStopBitsAfterThePort) {
    struct Case {
        BusLine line;
        const char* text;
    } cases[] = {
        {{.port = "COM100", .format = {19200, Parity::Even, 1}}, "COM100 19200 8E1"},
        {{.port = "COM3", .format = {500000, Parity::None, 2}}, "COM3 500000 8N2"},
        {{.port = "/dev/ttyUSB0", .format = {9600, Parity::Odd, 1, 7}}, "/dev/ttyUSB0 9600 7O1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineText(c.line), c.text);
        // The format text is the line text without the port and the one space after it.
        EXPECT_EQ(LineFormatText(c.line.format),
                  std::string(c.text).substr(c.line.port.size() + 1));
    }
}

TEST(ModuleLinePorts, ComNamesInAnyCaseCarryTheirNumberAndPathsAreNoComNames) {
    struct Case {
        const char* port;
        bool com;
        int number;
    } cases[] = {
        {"COM5", true, 5},
        {"com12", true, 12},
        {"Com255", true, 255},
        {"COM0", true, 0},
        {"COM99999999999", true, 0},
        {"COM", false, 0},
        {"COM5a", false, 0},
        {"COM-5", false, 0},
        {" COM5", false, 0},
        {"/dev/ttyUSB0", false, 0},
        {"", false, 0},
    };
    // Only COM in any case, followed by nothing but digits, is accepted; a number too large to
    // hold reads as 0.
    for (const Case& c : cases) {
        // Preset to a value no case expects, so a missing write shows; it is checked only for
        // accepted names.
        int number = -7;
        EXPECT_EQ(IsComPortName(c.port, &number), c.com) << c.port;
        if (c.com) {
            EXPECT_EQ(number, c.number) << c.port;
        }
    }
    EXPECT_EQ(ComPortName(100), "COM100");
}

ModuleInfo Module(const char* identity, uint8_t channels) {
    ModuleInfo info;
    // Copies the text without its terminating NUL.
    std::copy(identity, identity + std::strlen(identity), info.identity.begin());
    info.firmware = 136;
    info.channelCount = channels;
    // Entry i holds i % 4, so each entry's value differs from its neighbours'.
    for (size_t i = 0; i < info.decimals.size(); ++i) info.decimals[i] = uint8_t(i % 4);
    return info;
}

TEST(DescribeRecording, TheModuleAndTheLineItWasConnectedOn) {
    ModuleInfo module = Module("KVT742-8AI-136", 3);
    module.slave = 17;  // the module's address, never the line's
    BusLine line{.port = "com5", .format = {38400, Parity::Odd, 2}};
    RecordingHeader header = DescribeRecording(module, line);
    EXPECT_EQ(header.identity, "KVT742-8AI-136");
    EXPECT_EQ(header.firmware, 136);
    // A COM name is written in upper case in the header.
    EXPECT_EQ(header.port, "COM5");
    EXPECT_EQ(header.baudRate, 38400u);
    EXPECT_EQ(header.parity, "奇校验");
    EXPECT_EQ(header.stopBits, 2);
    EXPECT_EQ(header.slave, 17);
    // Three channels give three channel labels followed by the two cold-junction labels; the
    // decimals carry one entry per label.
    EXPECT_EQ(header.labels,
              (std::vector<std::string>{"通道1", "通道2", "通道3", "冷端CH1", "冷端CH8"}));
    EXPECT_EQ(header.decimals, (std::vector<uint8_t>{0, 1, 2, 3, 0}));

    // A path is kept exactly as given.
    line.port = "/dev/serial/by-id/usb-FTDI_A5";
    EXPECT_EQ(DescribeRecording(module, line).port, "/dev/serial/by-id/usb-FTDI_A5");
}

}  // namespace
}  // namespace tarvo
