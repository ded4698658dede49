#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "ConnectText.h"
#include "LineMaster.h"
#include "RecordingDescription.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Takes what the master opens it with; refuses when told to.
class RecordingPort final : public ISerialPort {
  public:
    bool Open(const SerialSettings& settings, std::string* error) override {
        ++opens;
        settings_ = settings;
        if (!refuse.empty()) *error = refuse;
        active_ = refuse.empty();
        return active_;
    }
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
        root_ =
            fs::temp_directory_path() / ("tarvo-line-" + std::to_string(std::random_device{}()));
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
        fs::remove_all(root_, ec);
    }
    fs::path Link(int number) const {
        return root_ / "tarvo-max" / "ports" / ("com" + std::to_string(number));
    }

    RecordingPort port_;
    std::unique_ptr<TModbusMaster> master_ = MakeModuleMaster(&port_, nullptr, nullptr);

  private:
    fs::path root_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

TEST_F(LineMasterTest, ComNamesGoThroughThePortNumberingAndPathsAsTheyAre) {
    fs::create_symlink("/dev/null", Link(120));
    EXPECT_EQ(LineDevice("COM120"), Link(120).string());
    EXPECT_EQ(LineDevice("com120"), Link(120).string());
    EXPECT_EQ(LineDevice("COM33"), "/dev/ttyUSB0");  // the fixed numbering
    EXPECT_EQ(LineDevice("COM200"), "");             // names no device
    EXPECT_EQ(LineDevice("/dev/serial/by-id/usb-x"), "/dev/serial/by-id/usb-x");
}

TEST_F(LineMasterTest, OpeningALineSetsThePortFormatThenTheMastersTiming) {
    const ModuleLine line{.port = "/dev/ttyUSB3",
                          .format = {38400, Parity::Odd, 2},
                          .address = 9,
                          .timeoutMs = 2500,
                          .retries = 2,
                          .delayBeforeSendMs = 20,
                          .busIdleWait = true};
    ASSERT_EQ(OpenModuleLine(*master_, line), 1);
    const SerialSettings& s = port_.Settings();
    EXPECT_EQ(s.device, "/dev/ttyUSB3");
    EXPECT_EQ(s.baudRate, 38400u);
    EXPECT_EQ(s.byteSize, 8);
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
    ModuleLine line;
    line.port = "/dev/ttyS0";
    line.timeoutMs = 3000;
    EXPECT_LT(OpenModuleLine(*master_, line), 0);
    EXPECT_EQ(master_->LastPortError(), "Permission denied");
    EXPECT_EQ(master_->Timeout(), before);
    EXPECT_EQ(port_.opens, 1);
}

ModuleInfo Module(const char* identity, uint8_t channels) {
    ModuleInfo info;
    std::copy(identity, identity + std::strlen(identity), info.identity.begin());
    info.firmware = 136;
    info.channelCount = channels;
    for (size_t i = 0; i < info.decimals.size(); ++i) info.decimals[i] = uint8_t(i % 4);
    return info;
}

TEST(ConnectResultText, TheWindowsAdviceAndTheCommandLinesPlaceOfTheFailure) {
    const ModuleInfo info = Module("QX200-12", 9);
    const ConnectFailurePlace place{"超时", "COM7", 3};
    struct Case {
        int32_t result;
        const ConnectFailurePlace* place;
        std::string text;
    } cases[] = {
        {kConnectOk, nullptr, ""},
        {kConnectCancelled, nullptr, ""},
        {kConnectCancelled, &place, ""},
        {kConnectReadError, nullptr,
         "读取仪表参数时发生错误\n请检查仪表工作状态或通讯参数是否正确"},
        {kConnectReadError, &place, "读取仪表参数时发生错误：超时（COM7，地址3）"},
        {kConnectWrongModel, nullptr, "仪表型号与本软件不匹配"},
        {kConnectWrongModel, &place, "仪表型号与本软件不匹配（识别文本“QX200-12”）"},
        {kConnectBadChannelCount, nullptr, "仪表报告的通道数量（9）无效，本软件支持1至8个通道！"},
        {kConnectBadChannelCount, &place, "仪表报告的通道数量（9）无效，本软件支持1至8个通道！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectResultText(c.result, info, c.place), c.text)
            << c.result << (c.place ? " with place" : "");
}

TEST(DescribeRecording, TheModuleAndTheLineItWasConnectedOn) {
    const ModuleInfo module = Module("KVT742-8AI-136", 3);
    ModuleLine line{.port = "com5", .format = {38400, Parity::Odd, 2}, .address = 17};
    RecordingHeader header = DescribeRecording(module, line);
    EXPECT_EQ(header.identity, "KVT742-8AI-136");
    EXPECT_EQ(header.firmware, 136);
    EXPECT_EQ(header.port, "COM5");
    EXPECT_EQ(header.baudRate, 38400u);
    EXPECT_EQ(header.parity, "奇校验");
    EXPECT_EQ(header.stopBits, 2);
    EXPECT_EQ(header.slave, 17);
    EXPECT_EQ(header.labels,
              (std::vector<std::string>{"通道1", "通道2", "通道3", "冷端CH1", "冷端CH8"}));
    EXPECT_EQ(header.decimals, (std::vector<uint8_t>{0, 1, 2, 3, 0}));

    line.port = "/dev/serial/by-id/usb-FTDI_A5";
    EXPECT_EQ(DescribeRecording(module, line).port, "/dev/serial/by-id/usb-FTDI_A5");
}

}  // namespace
}  // namespace tarvo
