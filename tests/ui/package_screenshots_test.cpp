// Pictures of the Chinese standard save dialog and of the port list telling
// two USB converters apart (from a fake sysfs tree), taken of the whole
// screen as a user sees it. Runs only when TARVO_SCREENSHOT_DIR names a
// folder, under a real display:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb \
//     xvfb-run -a -s "-screen 0 1280x800x24" build/release/tests/ui/package_screenshots_test
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QTabWidget>
#include <QThread>
#include <filesystem>

#include "MainFormFixture.h"
#include "ui/toolkit/QtChinese.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class PackageScreenshots : public test::MainFormFixture {
  protected:
    void SetUp() override {
        folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
        MainFormFixture::SetUp();
        LoadQtChineseTranslations(qApp);
    }
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    }
    void ShootScreen(const char* name) {
        Settle();
        const int rc = QProcess::execute(QStringLiteral("import"),
                                         {"-window", "root", QDir(folder).filePath(name)});
        ASSERT_EQ(rc, 0) << "import (ImageMagick) failed";
    }
    QString folder;
};

TEST_F(PackageScreenshots, ChineseSaveDialog) {
    // As the log window's save asks for a file, in a folder with earlier logs.
    const QDir logs(QString::fromStdString(dir.Path().string()));
    logs.mkdir(QStringLiteral("通讯记录"));
    for (const char* name :
         {"通讯信息2026年03月05日 14时21分40秒.txt", "通讯信息2026年03月06日 08时02分11秒.txt"})
        test::WriteText(dir.File(name), "TX:01 04 00 00 00 14 F0 05\n");
    QFileDialog dialog(nullptr, QString(), logs.path(),
                       QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    dialog.setDirectory(logs);
    dialog.selectFile(QStringLiteral("通讯信息2026年03月07日 09时05分02秒.txt"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(760, 480);
    dialog.move(60, 60);
    dialog.show();
    ShootScreen("file-dialog-zh.png");
}

TEST_F(PackageScreenshots, PortListWithUsbConverters) {
    // Two FTDI converters and a CH340 as sysfs describes them, one pinned to
    // COM40 through its by-id name, beside the simulated module's link.
    const fs::path root = dir.Path() / "fake";
    PortRoots roots{(root / "dev").string(), (root / "sys").string(), (root / "ports").string()};
    auto usb = [&](const std::string& tty, const std::string& bus, const std::string& maker,
                   const std::string& product, const std::string& serial) {
        const fs::path device = root / "sys/devices/pci0000:00/usb1" / bus;
        fs::create_directories(device / (bus + ":1.0") / tty);
        test::WriteText((device / "idVendor").string(), "0403\n");
        if (!maker.empty()) test::WriteText((device / "manufacturer").string(), maker + "\n");
        test::WriteText((device / "product").string(), product + "\n");
        if (!serial.empty()) test::WriteText((device / "serial").string(), serial + "\n");
        fs::create_directories(root / "sys/class/tty" / tty);
        fs::create_symlink(device / (bus + ":1.0") / tty, root / "sys/class/tty" / tty / "device");
        fs::create_directories(root / "dev");
        fs::create_symlink("/dev/null", root / "dev" / tty);
    };
    usb("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", "A50285BI");
    usb("ttyUSB1", "1-2", "FTDI", "FT232R USB UART", "A9XK3Q1T");
    usb("ttyUSB2", "1-3", "", "USB Serial", "");
    fs::create_directories(root / "dev/serial/by-id");
    fs::create_symlink("../../ttyUSB1",
                       root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XK3Q1T-if00-port0");
    fs::create_directories(root / "ports");
    fs::create_symlink(root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XK3Q1T-if00-port0",
                       root / "ports/com40");
    fs::create_symlink("/dev/null", root / "ports/com100");
    options.enumeratePorts = [roots] { return EnumeratePortsUnder(roots); };

    TMainForm& f = Show();
    f.move(40, 40);
    f.PageControl0->setCurrentWidget(f.Connection().Setup);
    f.Connection().nrDeviceBox1->SetPortNumber(33);
    Settle();
    f.Connection().nrDeviceBox1->showPopup();
    ShootScreen("port-list-usb.png");
    f.Connection().nrDeviceBox1->hidePopup();
    auto* help = f.findChild<QWidget*>(QStringLiteral("PortHelpLabel"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
}

}  // namespace
}  // namespace tarvo
