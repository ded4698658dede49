// Where the settings file goes: beside the executable only for a portable
// copy (build folder, unpacked folder) or when a file is already there;
// never into an installed program's binary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "GuiTestSupport.h"
#include "ui/SettingsLocation.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class SettingsLocation : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadXdg_ = old != nullptr;
        if (old) oldXdg_ = old;
        setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
    }
    void TearDown() override {
        if (hadXdg_)
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // An executable at `relative` under the scratch folder, with the files given.
    std::string Exe(const std::string& relative, std::initializer_list<std::string> files = {}) {
        const fs::path exe = dir.Path() / relative;
        fs::create_directories(exe.parent_path());
        test::WriteText(exe.string(), "");
        for (const auto& f : files) {
            fs::create_directories((dir.Path() / f).parent_path());
            test::WriteText(dir.File(f), "");
        }
        return exe.string();
    }
    std::string InConfig() const { return dir.File("xdg/tarvo-max/tarvo-max.ini"); }

    test::ScratchFolder dir;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

const std::string kEntry = "share/applications/com.tarvo.TarvoMax.desktop";

TEST_F(SettingsLocation, PortableCopiesKeepTheFileBesideInstalledOnesInTheConfigFolder) {
    struct Case {
        const char* what;
        std::string exe;
        std::string expected;
    } cases[] = {
        {"build folder", Exe("build/src/app/tarvo-max"), dir.File("build/src/app/tarvo-max.ini")},
        {"unpacked folder", Exe("tarvo-max-1.0/tarvo-max"),
         dir.File("tarvo-max-1.0/tarvo-max.ini")},
        {"unpacked bin/ without a desktop entry", Exe("unpacked/bin/tarvo-max"),
         dir.File("unpacked/bin/tarvo-max.ini")},
        {"installed prefix", Exe("opt/bin/tarvo-max", {"opt/" + kEntry}), InConfig()},
        {"installed prefix, file already beside",
         Exe("old/bin/tarvo-max", {"old/" + kEntry, "old/bin/tarvo-max.ini"}),
         dir.File("old/bin/tarvo-max.ini")},
        // A root-run program there could write the folder; it still must not.
        {"/usr/local/bin", "/usr/local/bin/tarvo-max", InConfig()},
        {"/usr/bin", "/usr/bin/tarvo-max", InConfig()},
        {"/usr/local/bin/../bin", "/usr/local/bin/../bin/tarvo-max", InConfig()},
        // A folder that does not exist cannot be written, even by root.
        {"missing folder", "/nonexistent/tarvo/tarvo-max", InConfig()},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultSettingsPath(c.exe), c.expected) << c.what;
}

TEST_F(SettingsLocation, AFileBesideThatCannotBeWrittenIsLeftForTheConfigFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const std::string exe = Exe("ro/tarvo-max", {"ro/tarvo-max.ini"});
    chmod(dir.File("ro/tarvo-max.ini").c_str(), 0444);
    chmod(dir.File("ro").c_str(), 0555);
    EXPECT_EQ(DefaultSettingsPath(exe), InConfig());
    chmod(dir.File("ro").c_str(), 0755);
}

TEST_F(SettingsLocation, WithoutXdgConfigHomeTheHomeConfigFolder) {
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(DefaultSettingsPath("/usr/bin/tarvo-max"),
              std::string(home) + "/.config/tarvo-max/tarvo-max.ini");
}

}  // namespace
}  // namespace tarvo
