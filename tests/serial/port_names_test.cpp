/*
 * Maps COM-style port numbers to Linux device paths and back. FixedPortNumber gives each of three
 * tty families a fixed range. A link named comN in a folder under XDG_CONFIG_HOME overrides the
 * fixed path for N, and EnumeratePorts lists the links that pass its checks. The PortLinks fixture
 * points XDG_CONFIG_HOME at a scratch folder and puts the old value back afterwards, so every link
 * test runs through it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "serial/PortNames.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// ttyS0–31 map to 1–32, ttyUSB0–31 to 33–64 and ttyACM0–31 to 65–96, each as base plus index:
// ttyUSB2 gives 33 + 2 = 35. A leading zero, a missing or non-digit suffix, a trailing space, a
// relative path or any other family gives 0.
TEST(PortNames, FixedNumbersOfDevicePaths) {
    struct Case {
        const char* device;
        int number;
    } cases[] = {
        {"/dev/ttyS0", 1},    {"/dev/ttyS31", 32},  {"/dev/ttyS32", 0},
        {"/dev/ttyUSB0", 33}, {"/dev/ttyUSB2", 35}, {"/dev/ttyUSB31", 64},
        {"/dev/ttyUSB32", 0}, {"/dev/ttyACM0", 65}, {"/dev/ttyACM31", 96},
        {"/dev/ttyS01", 0},   {"/dev/ttyUSB", 0},   {"/dev/ttyUSBx", 0},
        {"/dev/ttyAMA0", 0},  {"/dev/pts/3", 0},    {"ttyUSB0", 0},
        {"/dev/ttyUSB0 ", 0}, {"/dev/ttyS-1", 0},   {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FixedPortNumber(c.device), c.number) << c.device;
}

// Points the link folder at a scratch folder for the test's duration.
class PortLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("tarvo-ports-" + std::to_string(rd()));
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Remembers whether and how the variable was set, so TearDown can restore it or unset it.
        if (old) oldXdg_ = old, hadXdg_ = true;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // The link folder is $XDG_CONFIG_HOME/tarvo-max/ports.
        links_ = root_ / "tarvo-max" / "ports";
        fs::create_directories(links_);
    }
    void TearDown() override {
        if (hadXdg_)
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Link(const std::string& name, const fs::path& target) {
        fs::create_symlink(target, links_ / name);
    }
    const PortEntry* Find(const std::vector<PortEntry>& ports, int number) {
        for (const auto& p : ports)
            if (p.number == number) return &p;
        return nullptr;
    }

    fs::path root_, links_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

TEST_F(PortLinks, TheFolderFollowsXdgConfigHome) {
    EXPECT_EQ(PortLinkFolder(), links_.string());
}

TEST_F(PortLinks, ALinkOverridesTheFixedMappingForItsNumber) {
    // Without links the fixed mapping answers; 0 and 97, outside its ranges, give an empty path.
    EXPECT_EQ(PortDevicePath(33), "/dev/ttyUSB0");
    EXPECT_EQ(PortDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(PortDevicePath(97), "");
    EXPECT_EQ(PortDevicePath(0), "");
    Link("com33", "/dev/null");
    Link("com150", "/dev/null");
    // A link replaces the fixed ttyUSB0 for 33, and it also supplies numbers such as 150 that the
    // fixed mapping lacks.
    EXPECT_EQ(PortDevicePath(33), (links_ / "com33").string());
    EXPECT_EQ(PortDevicePath(150), (links_ / "com150").string());
}

TEST_F(PortLinks, OnlyWellNamedLinksToCharacterDevicesAreListed) {
    std::ofstream(root_ / "plain.txt") << "x";
    Link("com200", "/dev/null");          // a character device: listed
    Link("com201", root_ / "gone");       // dangling: its module has gone
    Link("com202", root_ / "plain.txt");  // not a device
    Link("com07", "/dev/null");           // would alias com7
    Link("com300", "/dev/null");          // beyond a port number's range
    Link("comx", "/dev/null");
    Link("tty5", "/dev/null");
    const auto ports = EnumeratePorts();
    const PortEntry* p = Find(ports, 200);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->device, (links_ / "com200").string());
    EXPECT_EQ(p->label, "COM200  /dev/null");
    for (int n : {201, 202, 7, 300}) EXPECT_EQ(Find(ports, n), nullptr) << n;
    // Entries come sorted by strictly rising number, so none is listed twice.
    for (size_t i = 1; i < ports.size(); ++i) EXPECT_LT(ports[i - 1].number, ports[i].number);
}

TEST_F(PortLinks, AMissingLinkFolderListsOnlyDevices) {
    fs::remove_all(links_);
    for (const auto& p : EnumeratePorts()) {
        EXPECT_NE(FixedPortNumber(p.device), 0) << p.device;
        // With no link folder, each label must begin with "COMn", two spaces and the device path.
        EXPECT_EQ(p.label.rfind("COM" + std::to_string(p.number) + "  " + p.device, 0), 0u)
            << p.label;
    }
}

}  // namespace
}  // namespace tarvo
