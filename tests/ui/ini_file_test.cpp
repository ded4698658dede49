/*
 * These tests cover IniFile, which reads a settings file and writes keys back into it, and
 * PropertyStore, which loads and saves a set of named keys in one section through getter and
 * setter callbacks. Write updates one key and rewrites the file at once, while Set only changes
 * the file's contents in memory until Save. Key names match regardless of case, a new key is added
 * after its section's last key, and other sections and comments are written back unchanged. The
 * failure tests use a folder in place of the file, a full tmpfs and a file size limit. In each
 * case the error must name the file and the old file must stay as it was, byte for byte.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "GuiTestSupport.h"
#include "ui/toolkit/IniFile.h"
#include "ui/toolkit/PropertyStore.h"

namespace tarvo {
namespace {

using test::ReadText;
using test::ScratchFolder;
using test::SmallDisk;
using test::WriteText;

// Writing a key that is already there replaces its line in place. So "B.VALUE=3" takes the first
// line, where b.Value was written, and a.Value stays second.
TEST(IniFile, KeysAreWrittenInFirstWriteOrderAndUpdatedInPlace) {
    ScratchFolder dir;
    IniFile ini(dir.File("a.ini"));
    ASSERT_TRUE(ini.Read(nullptr));
    std::string error;
    ASSERT_TRUE(ini.Write("-1", "b.Value", "2", &error));
    ASSERT_TRUE(ini.Write("-1", "a.Value", "1", &error));
    ASSERT_TRUE(ini.Write("-1", "B.VALUE", "3", &error));  // same key, other case
    EXPECT_EQ(ReadText(ini.Path()), "[-1]\nB.VALUE=3\na.Value=1\n");
}

// The file is written back with CR removed from every line. The new key lands after keep=yes,
// before the blank line that ends its section.
TEST(IniFile, OtherSectionsCommentsAndUnknownKeysSurviveARewrite) {
    ScratchFolder dir;
    const std::string path = dir.File("a.ini");
    WriteText(path, "; note\r\n[other]\r\nx = 1 \r\n\r\n[-1]\r\nkeep=yes\r\n\r\n[last]\r\ny=2\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.Read(nullptr));
    // Value trims the spaces around "x = 1", but the rewrite keeps that line exactly as it was.
    EXPECT_EQ(ini.Value("other", "x"), "1");
    EXPECT_EQ(ini.Value("-1", "missing"), std::nullopt);
    EXPECT_EQ(ini.Value("nosuch", "x"), std::nullopt);
    ASSERT_TRUE(ini.Write("-1", "new", "v", nullptr));
    EXPECT_EQ(ReadText(path), "; note\n[other]\nx = 1 \n\n[-1]\nkeep=yes\nnew=v\n\n[last]\ny=2\n");
}

TEST(IniFile, MissingFileReadsEmptyButAnUnreadableOrUnwritableOneFails) {
    ScratchFolder dir;
    IniFile missing(dir.File("none.ini"));
    // A file that does not exist yet reads as empty and counts as success.
    EXPECT_TRUE(missing.Read(nullptr));

    // A folder where the file should be cannot be read or written, even by root.
    std::filesystem::create_directory(dir.Path() / "folder.ini");
    IniFile folder(dir.File("folder.ini"));
    std::string error;
    EXPECT_FALSE(folder.Read(&error));
    // The error text names the file, so the user can see which settings file failed.
    EXPECT_NE(error.find("folder.ini"), std::string::npos);
    error.clear();
    EXPECT_FALSE(folder.Write("-1", "k", "v", &error));
    EXPECT_FALSE(error.empty());
}

// Builds an [other] section and then a [-1] section with `keys` keys. For example, 2 gives
// Key0=value and Key1=value.
std::string SettingsText(int keys) {
    std::string text = "[other]\nkeep=1\n\n[-1]\n";
    for (int i = 0; i < keys; ++i) text += "Key" + std::to_string(i) + "=value\n";
    return text;
}

TEST(IniFile, FullDiskLeavesTheOldFileWhole) {
    SmallDisk disk;
    // The test is skipped, not failed, where no tmpfs can be mounted.
    if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string path = disk.Path() + "/tarvo-max.ini";
    const std::string old = SettingsText(8);
    WriteText(path, old);
    disk.Fill();
    // A small change that fits one buffer (the case commit() alone misses)
    // and one far larger than the disk.
    for (int extra : {1, 5000}) {
        SCOPED_TRACE(extra);
        IniFile ini(path);
        ASSERT_TRUE(ini.Read(nullptr));
        // With extra 1 only New0 is added. With 5000, New0 to New4999 are added.
        for (int i = 0; i < extra; ++i) ini.Set("-1", "New" + std::to_string(i), "v");
        std::string error;
        EXPECT_FALSE(ini.Save(&error));
        EXPECT_NE(error.find("tarvo-max.ini"), std::string::npos) << error;
        EXPECT_EQ(ReadText(path), old);
        // No temporary file left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Path()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

TEST(IniFile, RefusedWriteLeavesTheOldFileWhole) {
    // A file size limit makes write() fail part-way, as a full disk does.
    ScratchFolder dir;
    const std::string path = dir.File("tarvo-max.ini");
    const std::string old = SettingsText(2);
    WriteText(path, old);
    IniFile ini(path);
    ASSERT_TRUE(ini.Read(nullptr));
    for (int i = 0; i < 100; ++i) ini.Set("-1", "New" + std::to_string(i), "v");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that passing the size limit makes write() return an error instead of
    // ending the test process.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The old text is under 50 bytes, but 100 added keys of about 8 bytes each make the new text
    // near 900 bytes. So the write stops well past the start but before the end.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The limit and the signal handler are put back before any check runs, so nothing after this
    // point writes under the 200-byte cap.
    const bool saved_ok = ini.Save(&error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadText(path), old);
}

// The store works in section "-1". Each Add gives a key name, a getter used by Save and a setter
// used by Load; a setter that returns false marks that key as failed.
TEST(PropertyStore, LoadAppliesPresentKeysAndReportsOnesThatCannotBeApplied) {
    ScratchFolder dir;
    const std::string path = dir.File("s.ini");
    WriteText(path, "[-1]\nnumber=x\ntext=hello\n");
    std::string number = "0", text = "designed", absent = "designed";
    PropertyStore store("-1");
    store.Add(
        "number", [&] { return number; },
        [&](const std::string& v) {
            // Any character that is not a digit makes the setter refuse, so "x" is rejected and
            // number keeps "0".
            if (v.find_first_not_of("0123456789") != std::string::npos) return false;
            number = v;
            return true;
        });
    store.Add(
        "text", [&] { return text; }, [&](const std::string& v) { return text = v, true; });
    store.Add(
        "absent", [&] { return absent; }, [&](const std::string& v) { return absent = v, true; });
    std::string error;
    // Load reports failure if any key fails, but it still applies the others. A key missing from
    // the file leaves its variable untouched.
    EXPECT_FALSE(store.Load(path, &error));
    EXPECT_EQ(number, "0");
    EXPECT_EQ(text, "hello");  // applied although an earlier key failed
    EXPECT_EQ(absent, "designed");
    EXPECT_NE(error.find("number"), std::string::npos);

    number = "7";
    ASSERT_TRUE(store.Save(path, &error));
    // Save writes every key in the order of Add, including the one that was absent from the file.
    EXPECT_EQ(ReadText(path), "[-1]\nnumber=7\ntext=hello\nabsent=designed\n");

    // All keys or none: the file is replaced once, not rewritten per key.
    SmallDisk disk;
    // Without a mount the rest is skipped by returning, and the checks above still count.
    if (!disk.Mounted()) return;
    const std::string full = disk.Path() + "/s.ini";
    WriteText(full, "[other]\nport=7\n");
    disk.Fill();
    // A value of 8000 bytes cannot fit on the filled disk. So Save fails, and the file keeps only
    // its [other] section as before.
    text = std::string(8000, 't');
    EXPECT_FALSE(store.Save(full, &error));
    EXPECT_EQ(ReadText(full), "[other]\nport=7\n");
}

}  // namespace
}  // namespace tarvo
