// A damaged settings file: whatever is in it, the window starts, warns only
// when a stored value cannot be applied, keeps every field within its range,
// and closing leaves a file that loads again without a warning.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <random>

#include "MainFormFixture.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/IniFile.h"
#include "ui/toolkit/PortChooser.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo {
namespace {

using test::Message;
using test::ReadText;
using test::WriteText;

// This is the only message a damaged file may cause, and only when a stored value cannot be
// applied.
const QString kWarning = QStringLiteral("请以管理员方式运行此软件，否则无法保存设置！");

// What the settings page shows; defaults are the designed ones.
struct Shown {
    QString rate = "19200";
    QString stop = "1";
    QString parity = QStringLiteral("偶校验");
    QString addr = "1";
    QString timeOut = "1000";
    bool qlinkf = false;
    bool showLog = true;
    int port = 1;
    // The defaulted == compares all eight fields. Because of this, each case's designated
    // initialisers name only what differs from the defaults.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Shown is built by position, so these getters must stay in the order the fields are declared.
Shown ShownBy(const TMainForm& f) {
    return {f.Connection().bpsSel->currentText(),     f.Connection().Stop->text(),
            f.Connection().Parity->currentText(),     f.Connection().Addr->text(),
            f.Connection().TimeOut->text(),           f.Connection().QLINKFChkBox->isChecked(),
            f.CommLog().ShowCommInfoChk->isChecked(), f.Connection().nrDeviceBox1->PortNumber()};
}

// This printer lets gtest show a readable Shown when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.rate.toStdString() << " stop=" << s.stop.toStdString()
              << " parity=" << s.parity.toStdString() << " addr=" << s.addr.toStdString()
              << " timeout=" << s.timeOut.toStdString() << " qlinkf=" << s.qlinkf
              << " log=" << s.showLog << " port=" << s.port;
}

// A fixed seed gives the same bytes on every run, NULs included, so a failing case can be
// repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out(n, '\0');
    for (char& c : out) c = char(byte(engine));
    return out;
}

struct DamagedFile {
    const char* name;
    std::string text;
    bool warned;
    Shown shown;
};

// The "s" suffix makes std::string literals that keep their embedded NULs. A plain char literal
// would end at the first NUL. Expected values show the rules. Addr.Value=99999 shows 255, while
// TimeOut.Value=7 leaves 1000. TimeOut.Value=99999999 shows 10000, and a too-long Addr keeps 1.
// Keys outside "[-1]", including those under "[-1 ]", are ignored without a warning. A file cut
// inside a key silently loses that key, but one cut inside a value warns.
std::vector<DamagedFile> DamagedFiles() {
    using namespace std::string_literals;
    return {
        {"random bytes", RandomBytes(8192, 7), false, {}},
        {"NULs around a good section",
         "\0\0\0\0\n[-1]\nAddr.Value=17\n\0\0=\0\nTimeOut.Value=2000\n\0"s,
         false,
         {.addr = "17", .timeOut = "2000"}},
        {"a line of four megabytes before the section",
         std::string(4 << 20, 'x') + "\n[-1]\nbpsSel.ItemIndex=0\n",
         false,
         {.rate = "9600"}},
        {"keys in another section",
         "[other]\nbpsSel.ItemIndex=4\nAddr.Value=17\n[-1 ]x\nStop.Text=2\n",
         false,
         {}},
        {"values that are no numbers or out of range",
         "[-1]\nbpsSel.ItemIndex=abc\nAddr.Value=99999\nComm1.ComPortNo=-5\nTimeOut.Value=7\n",
         true,
         {.addr = "255"}},
        {"a number too long for any integer",
         "[-1]\nAddr.Value=999999999999999999999999\nTimeOut.Value=99999999\n",
         true,
         {.timeOut = "10000"}},
        {"stop bits that the field would not take",
         "[-1]\nStop.Text=abc\nParity.ItemIndex=2\n",
         true,
         {.parity = QStringLiteral("奇校验")}},
        {"stop bits with NULs after them",
         "[-1]\nStop.Text=2\0\0\nParity.ItemIndex=0\n"s,
         true,
         {.parity = QStringLiteral("无校验")}},
        {"flags that are neither true nor false",
         "[-1]\nQLINKFChkBox.Checked=yes\nShowCommInfoChk.Checked=\nComm1.ComPortNo=0\n",
         true,
         {}},
        {"cut inside a key",
         "[-1]\nbpsSel.ItemIndex=4\nStop.Text=2\nParity.ItemIndex=0\nAddr.Value=17\nTimeOut.Val",
         false,
         {.rate = "115200", .stop = "2", .parity = QStringLiteral("无校验"), .addr = "17"}},
        {"cut inside a value",
         "[-1]\nbpsSel.ItemIndex=4\nStop.Text=2\nParity.ItemIndex=0\nAddr.Value=17\n"
         "TimeOut.Value=2500\nQLINKFChkBox.Checked=Tr",
         true,
         {.rate = "115200",
          .stop = "2",
          .parity = QStringLiteral("无校验"),
          .addr = "17",
          .timeOut = "2500"}},
    };
}

class DamagedSettings : public test::MainFormFixture {};

TEST_F(DamagedSettings, StartWithDefaultsWhereNeededAndCloseWithACleanSection) {
    const char* keys[] = {"bpsSel.ItemIndex",
                          "Stop.Text",
                          "Parity.ItemIndex",
                          "Addr.Value",
                          "TimeOut.Value",
                          "QLINKFChkBox.Checked",
                          "ShowCommInfoChk.Checked",
                          "Comm1.ComPortNo",
                          "Language"};
    // One fixture runs every case. Resetting the form makes Show build a new window that reads the
    // file just written.
    for (const DamagedFile& c : DamagedFiles()) {
        SCOPED_TRACE(c.name);
        WriteText(SettingsPath(), c.text);
        // Messages are cleared before the window starts, so only this case's start-up warnings are
        // compared.
        messages.calls.clear();
        form.reset();
        TMainForm& f = Show();
        const std::vector<Message> warning{{Message::Warning, kWarning}};
        EXPECT_EQ(messages.calls, c.warned ? warning : std::vector<Message>{});
        EXPECT_EQ(ShownBy(f), c.shown);

        messages.calls.clear();
        // Closing saves the settings, and saving must not warn, whatever was loaded.
        f.close();
        EXPECT_TRUE(messages.calls.empty());
        // Every key once, with a value that loads back to what was shown.
        IniFile ini(SettingsPath());
        // All nine keys must be written to section "-1", none holding a NUL.
        ASSERT_TRUE(ini.Read(nullptr));
        for (const char* key : keys) {
            const auto value = ini.Value("-1", key);
            ASSERT_TRUE(value.has_value()) << key;
            EXPECT_EQ(value->find('\0'), std::string::npos) << key;
        }
        // A second start from the saved file must show the same values and stay silent, which
        // proves the round trip.
        form.reset();
        EXPECT_EQ(ShownBy(Show()), c.shown);
        EXPECT_TRUE(messages.calls.empty());
    }
}

}  // namespace
}  // namespace tarvo
