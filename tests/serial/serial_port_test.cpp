// The tty implementation of the serial port on a pseudo-terminal pair.
#include <asm/termbits.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "modbus/PtyPair.h"
#include "serial/LineSettings.h"
#include "serial/PosixSerialPort.h"

namespace tarvo::test {
namespace {

using namespace std::chrono_literals;

// CPU time used by the calling thread, in milliseconds; a blocked wait uses almost none, a
// spinning one uses all of it.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

class SerialPortTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }
    // Parity and stop-bit codes default to 0; the tests use parity codes 1–4 and stop codes 1 and
    // 2.
    SerialSettings Settings(uint32_t baud = 19200, uint8_t parity = 0, uint8_t stop = 0) const {
        SerialSettings s;
        s.device = pty.SlavePath();
        s.baudRate = baud;
        s.parityCode = parity;
        s.stopBitsCode = stop;
        return s;
    }
    // Termios ioctls on a pty master act on its slave.
    struct termios2 LineSettings() const {
        // Zero-initialised, so if the ioctl fails every field reads 0.
        struct termios2 t {};
        ::ioctl(pty.MasterFd(), TCGETS2, &t);
        return t;
    }

    PtyPair pty;
    PosixSerialPort port;
    std::string error;
};

TEST_F(SerialPortTest, EveryRateOfTheSettingsPageIsSetExactly) {
    // 336000 and 500000 are not standard rates; the test still expects them back exactly in
    // termios2's separate speed fields.
    for (uint32_t baud : {9600u, 19200u, 38400u, 57600u, 115200u, 230400u, 336000u, 500000u}) {
        ASSERT_TRUE(port.Open(Settings(baud), &error)) << baud << ": " << error;
        const auto t = LineSettings();
        EXPECT_EQ(t.c_ospeed, baud);
        EXPECT_EQ(t.c_ispeed, baud);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode";
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    }
}

TEST_F(SerialPortTest, ParityDroppedByAPseudoTerminalIsNoFailure) {
    // The pty drops parity, yet Open must succeed for every parity code.
    for (uint8_t parity : {1, 2, 3, 4}) {
        EXPECT_TRUE(port.Open(Settings(9600, parity), &error)) << int(parity) << ": " << error;
    }
    for (uint8_t stop : {1, 2}) {
        ASSERT_TRUE(port.Open(Settings(9600, 0, stop), &error)) << error;
        EXPECT_NE(LineSettings().c_cflag & CSTOPB, 0u) << "1.5 and 2 both become two stop bits";
    }
}

// The simulated module tells line settings apart by what its end of the pty
// reads back; the kernel clears PARENB there, so parity must show otherwise.
TEST_F(SerialPortTest, TheOtherEndOfAPtyReadsBackRateParityAndStopBits) {
    struct Case {
        uint32_t baud;
        uint8_t parity;
        uint8_t stop;
        uint8_t stopSeen;
    };
    // Stop code 1 reads back as 2, since 1.5 and 2 both set two stop bits.
    for (const Case c :
         {Case{9600, 0, 0, 0}, Case{38400, 2, 0, 0}, Case{336000, 1, 0, 0}, Case{500000, 2, 2, 2},
          Case{19200, 0, 1, 2}, Case{57600, 3, 0, 0}, Case{115200, 4, 0, 0}}) {
        ASSERT_TRUE(port.Open(Settings(c.baud, c.parity, c.stop), &error)) << error;
        SerialSettings seen;
        ASSERT_TRUE(ReadLineSettings(pty.MasterFd(), &seen));
        EXPECT_EQ(seen.baudRate, c.baud);
        EXPECT_EQ(seen.parityCode, c.parity) << c.baud;
        EXPECT_EQ(seen.stopBitsCode, c.stopSeen) << c.baud;
        EXPECT_EQ(seen.byteSize, 8);
    }
    SerialSettings none;
    // An invalid descriptor returns false.
    EXPECT_FALSE(ReadLineSettings(-1, &none));
}

TEST_F(SerialPortTest, PortHeldElsewhereDoesNotOpen) {
    ASSERT_TRUE(port.Open(Settings(), &error)) << error;
    PosixSerialPort second;
    EXPECT_FALSE(second.Open(Settings(), &error));
    // The error text is the system's message for a busy device.
    EXPECT_EQ(error, "Device or resource busy");
    EXPECT_FALSE(second.Active());
    ASSERT_TRUE(port.Close());
    EXPECT_TRUE(second.Open(Settings(), &error)) << "closing lets go of the port: " << error;
}

TEST_F(SerialPortTest, OpenFailuresGiveTheSystemsReason) {
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/ttyNoSuchPort", "No such file or directory"},
        {"", "No such file or directory"},
        {"/dev/null", "Inappropriate ioctl for device"},
    };
    for (const auto& [device, reason] : cases) {
        SerialSettings s = Settings();
        s.device = device;
        EXPECT_FALSE(port.Open(s, &error)) << device;
        EXPECT_EQ(error, reason) << device;
        EXPECT_FALSE(port.Active());
    }
}

TEST_F(SerialPortTest, BytesTravelBothWaysAndInputCanBeDiscarded) {
    ASSERT_TRUE(port.Open(Settings(115200), &error)) << error;
    // CR, LF, 0x11 and 0x13 would be changed or swallowed by line translation or software flow
    // control if raw mode were not fully set.
    const std::vector<uint8_t> request = {0x01, 0x0A, 0x0D, 0x11, 0x13, 0xFF, 0x00};
    EXPECT_EQ(port.SendData(request.data(), request.size()), 7);
    EXPECT_TRUE(port.WaitSent(100));
    EXPECT_EQ(port.NotYetSend(), 0);
    EXPECT_EQ(pty.Read(7, 200), request) << "no byte translated on the way out";

    pty.Write({0x0D, 0x0A, 0x03, 0x7F});
    ASSERT_TRUE(port.WaitReadable(200));
    // WaitReadable may return on the first byte; the pause lets all four arrive before counting.
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(port.ReadyForRead(), 4);
    uint8_t b[4] = {};
    EXPECT_EQ(port.Read(b, 1), 1);
    EXPECT_EQ(b[0], 0x0D) << "no byte translated on the way in";
    EXPECT_EQ(port.Read(b, 3), 3);
    EXPECT_EQ(b[2], 0x7F);

    pty.Write({1, 2, 3});
    ASSERT_TRUE(port.WaitReadable(200));
    port.ClearDeviceInput();
    EXPECT_EQ(port.ReadyForRead(), 0);
    EXPECT_FALSE(port.Dsr()) << "a pty has no modem lines";
}

TEST_F(SerialPortTest, WaitsBlockInsteadOfSpinning) {
    ASSERT_TRUE(port.Open(Settings(), &error)) << error;
    double cpu0 = ThreadCpuMs();
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.WaitReadable(100));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 100ms);
    // Under 5 ms of CPU across a 100 ms wait shows the thread slept.
    EXPECT_LT(ThreadCpuMs() - cpu0, 5.0);

    std::thread writer([this] {
        std::this_thread::sleep_for(20ms);
        pty.Write({0x42});
    });
    t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(port.WaitReadable(1000));
    // Must wake about 20 ms in, long before the 1000 ms limit.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 200ms) << "woken by the byte";
    writer.join();

    // A hung-up line answers poll() at once; the wait must still take its time.
    pty.CloseMaster();
    cpu0 = ThreadCpuMs();
    t0 = std::chrono::steady_clock::now();
    // Ten 10 ms waits must still add up to at least 100 ms, again without spinning.
    for (int i = 0; i < 10; ++i) port.WaitReadable(10);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 100ms);
    EXPECT_LT(ThreadCpuMs() - cpu0, 5.0);
}

TEST_F(SerialPortTest, ClosedPortRefusesQuietly) {
    uint8_t b = 0;
    EXPECT_FALSE(port.Active());
    // A closed port gives -1 for transfers, 0 for byte counts, false for waits, and Close still
    // succeeds.
    EXPECT_EQ(port.SendData(&b, 1), -1);
    EXPECT_EQ(port.Read(&b, 1), -1);
    EXPECT_EQ(port.ReadyForRead(), 0);
    EXPECT_EQ(port.NotYetSend(), 0);
    EXPECT_FALSE(port.WaitReadable(1));
    EXPECT_TRUE(port.Close());
}

}  // namespace
}  // namespace tarvo::test
