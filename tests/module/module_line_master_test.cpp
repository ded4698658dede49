/*
 * Tests the line master over a recording serial port. The fixture points XDG_CONFIG_HOME at a
 * scratch folder holding tarvo-max/ports, where port links named comN are made, and builds the
 * module master on the recording port. The tests check how COM names resolve to devices. They also
 * check that opening a line passes the line's format to the port before setting the master's
 * timing, and that a refused open leaves the timing and keeps the port's message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "LineMaster.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Takes what the master opens it with; refuses when told to.
class RecordingPort final : public ISerialPort {
  public:
    // Counts every attempt and keeps the settings even when refusing. A non-empty refuse text
    // becomes the error, and the port stays inactive.
    bool Open(const SerialSettings& settings, std::string* error) override {
        ++opens;
        settings_ = settings;
        if (!refuse.empty()) *error = refuse;
        active_ = refuse.empty();
        return active_;
    }
    // Marks the port inactive and always reports success.
    bool Close() override { return !(active_ = false); }
    bool Active() const override { return active_; }
    void ClearDeviceBuffers() override {}
    void ClearDeviceInput() override {}
    int SendData(const uint8_t*, size_t length) override { return int(length); }
    int NotYetSend() override { return 0; }
    int ReadyForRead() override { return 0; }
    int Read(uint8_t*, size_t) override { return 0; }
    bool Dsr() override { return false; }
    bool WaitReadable(int) override { return false; }
    bool WaitSent(int) override { return true; }

    const SerialSettings& Settings() const { return settings_; }
    std::string refuse;
    int opens = 0;

  private:
    SerialSettings settings_;
    bool active_ = false;
};

// The tool's port links live in a scratch folder for the test's duration.
class LineMasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random suffix keeps concurrent runs from sharing one folder.
        root_ =
            fs::temp_directory_path() / ("tarvo-line-" + std::to_string(std::random_device{}()));
        // The earlier value is kept so that TearDown can restore it, or unset the variable when
        // there was none.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old, hadXdg_ = true;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        fs::create_directories(root_ / "tarvo-max" / "ports");
    }
    void TearDown() override {
        if (hadXdg_)
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        fs::remove_all(root_, ec);
    }
    fs::path Link(int number) const {
        return root_ / "tarvo-max" / "ports" / ("com" + std::to_string(number));
    }

    // Declared before master_, so the port is built first and outlives the master that points to
    // it.
    RecordingPort port_;
    std::unique_ptr<TModbusMaster> master_ = MakeModuleMaster(&port_, nullptr, nullptr);

  private:
    fs::path root_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

TEST_F(LineMasterTest, ComNamesGoThroughThePortNumberingAndPathsAsTheyAre) {
    fs::create_symlink("/dev/null", Link(120));
    // An existing link wins, in either letter case.
    EXPECT_EQ(LineDevice("COM120"), Link(120).string());
    EXPECT_EQ(LineDevice("com120"), Link(120).string());
    EXPECT_EQ(LineDevice("COM33"), "/dev/ttyUSB0");  // the fixed numbering
    EXPECT_EQ(LineDevice("COM200"), "");             // names no device
    EXPECT_EQ(LineDevice("/dev/serial/by-id/usb-x"), "/dev/serial/by-id/usb-x");
}

TEST_F(LineMasterTest, OpeningALineSetsThePortFormatThenTheMastersTiming) {
    const BusLine line{.port = "/dev/ttyUSB3",
                       .format = {38400, Parity::Odd, 2},
                       .timeoutMs = 2500,
                       .retries = 2,
                       .delayBeforeSendMs = 20,
                       .busIdleWait = true};
    ASSERT_EQ(OpenBusLine(*master_, line), 1);
    const SerialSettings& s = port_.Settings();
    EXPECT_EQ(s.device, "/dev/ttyUSB3");
    EXPECT_EQ(s.baudRate, 38400u);
    EXPECT_EQ(s.byteSize, 8);
    // Odd parity reaches the port as code 1, and eight data bits are the format's default.
    EXPECT_EQ(s.parityCode, 1);
    EXPECT_EQ(s.stopBitsCode, 2);
    EXPECT_EQ(master_->Timeout(), 2500);
    EXPECT_EQ(master_->RetryCount(), 2);
    // The delay before send holds the silent interval above t3.5 (2 ms here).
    EXPECT_EQ(master_->InterFrameGapMs(), 20);
}

TEST_F(LineMasterTest, APortThatWillNotOpenLeavesTheMastersTimingAndSaysWhy) {
    port_.refuse = "Permission denied";
    const int32_t before = master_->Timeout();
    BusLine line;
    line.port = "/dev/ttyS0";
    line.timeoutMs = 3000;
    // The open fails before any timing is applied, and the port is tried only once.
    EXPECT_LT(OpenBusLine(*master_, line), 0);
    EXPECT_EQ(master_->LastPortError(), "Permission denied");
    EXPECT_EQ(master_->Timeout(), before);
    EXPECT_EQ(port_.opens, 1);
}

}  // namespace
}  // namespace tarvo
