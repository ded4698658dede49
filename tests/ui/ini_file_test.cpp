#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "ui/toolkit/IniFile.h"
#include "ui/toolkit/PropertyStore.h"

namespace tarvo {
namespace {

using test::ReadText;
using test::ScratchFolder;
using test::WriteText;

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

TEST(IniFile, OtherSectionsCommentsAndUnknownKeysSurviveARewrite) {
    ScratchFolder dir;
    const std::string path = dir.File("a.ini");
    WriteText(path, "; note\r\n[other]\r\nx = 1 \r\n\r\n[-1]\r\nkeep=yes\r\n\r\n[last]\r\ny=2\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.Read(nullptr));
    EXPECT_EQ(ini.Value("other", "x"), "1");
    EXPECT_EQ(ini.Value("-1", "missing"), std::nullopt);
    EXPECT_EQ(ini.Value("nosuch", "x"), std::nullopt);
    ASSERT_TRUE(ini.Write("-1", "new", "v", nullptr));
    EXPECT_EQ(ReadText(path), "; note\n[other]\nx = 1 \n\n[-1]\nkeep=yes\nnew=v\n\n[last]\ny=2\n");
}

TEST(IniFile, MissingFileReadsEmptyButAnUnreadableOrUnwritableOneFails) {
    ScratchFolder dir;
    IniFile missing(dir.File("none.ini"));
    EXPECT_TRUE(missing.Read(nullptr));

    // A folder where the file should be cannot be read or written, even by root.
    std::filesystem::create_directory(dir.Path() / "folder.ini");
    IniFile folder(dir.File("folder.ini"));
    std::string error;
    EXPECT_FALSE(folder.Read(&error));
    EXPECT_NE(error.find("folder.ini"), std::string::npos);
    error.clear();
    EXPECT_FALSE(folder.Write("-1", "k", "v", &error));
    EXPECT_FALSE(error.empty());
}

TEST(PropertyStore, LoadAppliesPresentKeysAndReportsOnesThatCannotBeApplied) {
    ScratchFolder dir;
    const std::string path = dir.File("s.ini");
    WriteText(path, "[-1]\nnumber=x\ntext=hello\n");
    std::string number = "0", text = "designed", absent = "designed";
    PropertyStore store("-1");
    store.Add(
        "number", [&] { return number; },
        [&](const std::string& v) {
            if (v.find_first_not_of("0123456789") != std::string::npos) return false;
            number = v;
            return true;
        });
    store.Add(
        "text", [&] { return text; }, [&](const std::string& v) { return text = v, true; });
    store.Add(
        "absent", [&] { return absent; }, [&](const std::string& v) { return absent = v, true; });
    std::string error;
    EXPECT_FALSE(store.Load(path, &error));
    EXPECT_EQ(number, "0");
    EXPECT_EQ(text, "hello");  // applied although an earlier key failed
    EXPECT_EQ(absent, "designed");
    EXPECT_NE(error.find("number"), std::string::npos);

    number = "7";
    ASSERT_TRUE(store.Save(path, &error));
    EXPECT_EQ(ReadText(path), "[-1]\nnumber=7\ntext=hello\nabsent=designed\n");
}

}  // namespace
}  // namespace tarvo
