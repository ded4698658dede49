// Telling converters apart: the list entries read maker, model and serial
// from a fake sysfs tree laid out as the kernel lays it out, with character
// devices stood in for by links to /dev/null.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "serial/PortNames.h"
#include "serial/UsbPortInfo.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class FakeSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("tarvo-sysfs-" + std::to_string(rd()));
        roots_.dev = (root_ / "dev").string();
        roots_.sys = (root_ / "sys").string();
        roots_.links = (root_ / "ports").string();
        for (const auto& d : {roots_.dev, roots_.sys, roots_.links}) fs::create_directories(d);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A usb-serial converter: the USB device folder holds the descriptors,
    // its interface the tty's port folder, as an FTDI or CH340 shows up.
    void UsbSerial(const std::string& tty, const std::string& bus, const std::string& maker,
                   const std::string& product, const std::string& serial) {
        const fs::path usb = root_ / "sys/devices/pci0000:00/0000:00:14.0/usb1" / bus;
        Write(usb / "idVendor", "0403\n");
        if (!maker.empty()) Write(usb / "manufacturer", maker + "\n");
        Write(usb / "product", product + "\n");
        if (!serial.empty()) Write(usb / "serial", serial + "\n");
        const fs::path port = usb / (bus + ":1.0") / tty;
        fs::create_directories(port / "tty" / tty);
        fs::create_directories(root_ / "sys/class/tty" / tty);
        fs::create_symlink(port, root_ / "sys/class/tty" / tty / "device");
        fs::create_symlink("/dev/null", root_ / "dev" / tty);
    }
    // A built-in UART: a platform device, no USB above it.
    void Uart(const std::string& tty, int type) {
        const fs::path dev = root_ / "sys/devices/platform/serial8250" / tty;
        fs::create_directories(dev);
        fs::create_directories(root_ / "sys/class/tty" / tty);
        fs::create_symlink(dev, root_ / "sys/class/tty" / tty / "device");
        Write(root_ / "sys/class/tty" / tty / "type", std::to_string(type) + "\n");
        fs::create_symlink("/dev/null", root_ / "dev" / tty);
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const auto& p : EnumeratePortsUnder(roots_)) out.push_back(p.label);
        return out;
    }

    fs::path root_;
    PortRoots roots_;
};

TEST_F(FakeSystem, EachEntryShowsDeviceAndForUsbMakerModelAndSerial) {
    Uart("ttyS0", 4);
    Uart("ttyS1", 0);  // placeholder of the 8250 driver: no UART behind it
    UsbSerial("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", "A50285BI");
    UsbSerial("ttyUSB1", "1-2", "FTDI", "FT232R USB UART", "A9XK3Q1T");
    UsbSerial("ttyUSB2", "1-3", "", "USB Serial", "");  // a CH340: no maker, no serial
    EXPECT_EQ(Labels(), (std::vector<std::string>{
                            "COM1  /dev/ttyS0",
                            "COM33  /dev/ttyUSB0  FTDI FT232R USB UART  A50285BI",
                            "COM34  /dev/ttyUSB1  FTDI FT232R USB UART  A9XK3Q1T",
                            "COM35  /dev/ttyUSB2  USB Serial",
                        }));
}

TEST_F(FakeSystem, ACdcAcmDeviceIsFoundFromItsInterfaceFolder) {
    // cdc-acm's tty device is the interface itself, one level nearer the USB device.
    const fs::path usb = root_ / "sys/devices/pci0000:00/usb1/1-4";
    Write(usb / "idVendor", "2341\n");
    Write(usb / "manufacturer", "Arduino (www.arduino.cc)  \n");
    Write(usb / "product", "Mega\t2560\n");
    fs::create_directories(usb / "1-4:1.0" / "tty" / "ttyACM0");
    fs::create_directories(root_ / "sys/class/tty/ttyACM0");
    fs::create_symlink(usb / "1-4:1.0", root_ / "sys/class/tty/ttyACM0/device");
    const UsbPortInfo info = ReadUsbPortInfo("ttyACM0", roots_.sys);
    EXPECT_EQ(info.manufacturer, "Arduino (www.arduino.cc)");
    EXPECT_EQ(info.product, "Mega 2560");  // a control byte never reaches the list
    EXPECT_EQ(info.serial, "");
}

TEST_F(FakeSystem, NothingIsReadForNamesOutsideTheTree) {
    UsbSerial("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", "A50285BI");
    for (const char* name : {"", "../ttyUSB0", "ttyUSB0/../../x", "ttyUSB9", "3"})
        EXPECT_TRUE(ReadUsbPortInfo(name, roots_.sys).Empty()) << name;
    EXPECT_TRUE(ReadUsbPortInfo("ttyUSB0", (root_ / "missing").string()).Empty());
}

TEST_F(FakeSystem, AConverterPinnedByIdKeepsItsNumberAndIsListedOnce) {
    UsbSerial("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", "A50285BI");
    UsbSerial("ttyUSB1", "1-2", "FTDI", "FT232R USB UART", "A9XK3Q1T");
    // udev's stable name, a link to the tty the converter got this time.
    const fs::path byId = root_ / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    fs::create_directories(byId.parent_path());
    fs::create_symlink("../../ttyUSB0", byId);
    fs::create_symlink(byId, root_ / "ports/com40");

    auto ports = EnumeratePortsUnder(roots_);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].number, 34);
    EXPECT_EQ(ports[1].number, 40);
    EXPECT_EQ(ports[1].device, (root_ / "ports/com40").string());
    EXPECT_EQ(ports[1].label,
              "COM40  " + (root_ / "dev/ttyUSB0").string() + "  FTDI FT232R USB UART  A50285BI");

    // Plugged in the other way round next time: the number follows the converter.
    fs::remove(root_ / "dev/ttyUSB0");
    fs::remove(root_ / "dev/ttyUSB1");
    fs::remove(byId);
    fs::create_symlink("/dev/null", root_ / "dev/ttyUSB1");
    fs::create_symlink("../../ttyUSB1", byId);
    ports = EnumeratePortsUnder(roots_);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].number, 40);

    // Unplugged: the dangling link lists nothing.
    fs::remove(root_ / "dev/ttyUSB1");
    EXPECT_TRUE(EnumeratePortsUnder(roots_).empty());
}

}  // namespace
}  // namespace tarvo
