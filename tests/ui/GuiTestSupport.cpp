/*
 * Implements the window tests' helpers. The application is made once per process and stays
 * offscreen unless the environment names a platform. A scratch folder gets a random name under the
 * temporary folder and is emptied and removed on destruction. Whole files are read and written in
 * binary, and a 64 KiB tmpfs can be mounted and filled when the process runs as root.
 */
#include "GuiTestSupport.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace tarvo::test {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication keeps referring to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "tarvo-ui-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

ScratchFolder::ScratchFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("tarvo-ui-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // Restore permissions a test took away so the folder can be removed.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

SmallDisk::SmallDisk() {
    // Without root nothing is mounted and mounted_ stays false, so a test can check Mounted() and
    // skip.
    if (::geteuid() != 0) return;
    std::filesystem::create_directory(dir_.Path() / "disk");
    mounted_ = ::mount("tmpfs", Path().c_str(), "tmpfs", 0, "size=64k") == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) ::umount(Path().c_str());
}

void SmallDisk::Fill() const {
    std::ofstream filler(Path() + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Up to 64 blocks of 4096 bytes, 256 KiB in all, are written, which is four times the disk.
    // The loop ends at the first failed write, once the disk is full.
    for (int i = 0; i < 64 && filler.write(block.data(), std::streamsize(block.size())); ++i) {
    }
}

}  // namespace tarvo::test
