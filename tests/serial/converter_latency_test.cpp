// A USB converter's latency timer, read from a fake sysfs tree laid out as
// usb-serial lays it out, for the device path the port was opened by
// (directly or through a link such as /dev/serial/by-id/...).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "serial/ConverterLatency.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class ConverterLatencyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("tarvo-latency-" + std::to_string(rd()));
        fs::create_directories(root_ / "dev/serial/by-id");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A device node stand-in and, when `timer` is given, the driver's file.
    std::string Device(const std::string& tty, const char* timer) {
        std::ofstream(root_ / "dev" / tty) << "";
        if (timer) {
            const fs::path dir = root_ / "sys/bus/usb-serial/devices" / tty;
            fs::create_directories(dir);
            std::ofstream(dir / "latency_timer") << timer;
        }
        return (root_ / "dev" / tty).string();
    }
    std::string Sys() const { return (root_ / "sys").string(); }
    fs::path root_;
};

TEST_F(ConverterLatencyTest, ReadsTheTimerOfTheTtyUsbTheDeviceIs) {
    struct Case {
        const char* tty;
        const char* timer;  // null: the driver has none
        int usbTty;
        int timerMs;
    } cases[] = {
        {"ttyUSB0", "16\n", 0, 16},   {"ttyUSB12", "1\n", 12, 1},
        {"ttyUSB3", nullptr, 3, -1},   // cp210x, ch341: no latency timer
        {"ttyUSB4", "junk\n", 4, -1},  // unreadable: nothing said
        {"ttyACM0", "16\n", -1, -1},   // not under usb-serial
        {"ttyS0", nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tty);
        const ConverterLatency got = ReadConverterLatency(Device(c.tty, c.timer), Sys());
        EXPECT_EQ(got.usbTty, c.usbTty);
        EXPECT_EQ(got.timerMs, c.timerMs);
    }
}

TEST_F(ConverterLatencyTest, AStableNameIsFollowedToItsTty) {
    const std::string device = Device("ttyUSB2", "16\n");
    const fs::path byId = root_ / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    fs::create_symlink(device, byId);
    const ConverterLatency got = ReadConverterLatency(byId.string(), Sys());
    EXPECT_EQ(got.usbTty, 2);
    EXPECT_EQ(got.timerMs, 16);
    // A device that is gone names nothing to read.
    EXPECT_EQ(ReadConverterLatency((root_ / "dev/ttyUSB9").string(), Sys()).timerMs, -1);
}

}  // namespace
}  // namespace tarvo
