/*
 * These tests cover PortChooser, a combo box filled from a port enumerator it is given. The
 * enumerator lambdas read the fixture's present list, so a test plugs or pulls ports by editing
 * that list. A port number that is chosen but absent stays chosen and shows as a "(不存在)" entry,
 * placed by number. It returns to the real entry once the port reappears. Lists are refreshed by
 * Refresh, by a timer whose interval is set, by resuming with FollowPorts(true), and by opening
 * the popup.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "GuiTestSupport.h"
#include "ui/toolkit/PortChooser.h"

namespace tarvo {
namespace {

class PortChooserTest : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApplication(); }
    // Each entry holds a port number, a device path and the label the chooser shows.
    std::vector<PortEntry> present{{1, "/dev/ttyS0", "COM1 (/dev/ttyS0)"},
                                   {33, "/dev/ttyUSB0", "COM33 (/dev/ttyUSB0)"}};
    static QStringList Items(const PortChooser& c) {
        QStringList items;
        for (int i = 0; i < c.count(); ++i) items << c.itemText(i);
        return items;
    }
};

TEST_F(PortChooserTest, AChosenPortFollowsPluggingAndStaysWhenAbsent) {
    PortChooser chooser([this] { return present; });
    chooser.SetRefreshInterval(0);
    chooser.SetPortNumber(33);
    EXPECT_EQ(chooser.currentText(), "COM33 (/dev/ttyUSB0)");

    // After the pull, COM33 is no longer enumerated. It stays chosen, shown as an absent entry
    // after COM1.
    present.erase(present.begin() + 1);  // the converter is pulled out
    chooser.Refresh();
    EXPECT_EQ(chooser.PortNumber(), 33);
    EXPECT_EQ(Items(chooser), QStringList({"COM1 (/dev/ttyS0)", QStringLiteral("COM33 (不存在)")}));
    EXPECT_EQ(chooser.currentText(), QStringLiteral("COM33 (不存在)"));

    present.push_back({34, "/dev/ttyUSB1", "COM34 (/dev/ttyUSB1)"});
    present.push_back({33, "/dev/ttyUSB0", "COM33 (/dev/ttyUSB0)"});
    // The test keeps the list sorted by number, which is the order the expectations list.
    std::sort(present.begin(), present.end(),
              [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
    chooser.Refresh();  // plugged in again
    EXPECT_EQ(Items(chooser),
              QStringList({"COM1 (/dev/ttyS0)", "COM33 (/dev/ttyUSB0)", "COM34 (/dev/ttyUSB1)"}));
    EXPECT_EQ(chooser.currentText(), "COM33 (/dev/ttyUSB0)");
}

TEST_F(PortChooserTest, ChoosingAnEntrySetsTheNumberAndDropsTheAbsentOne) {
    PortChooser chooser([this] { return present; });
    chooser.SetRefreshInterval(0);
    chooser.SetPortNumber(5);
    EXPECT_EQ(Items(chooser), QStringList({"COM1 (/dev/ttyS0)", QStringLiteral("COM5 (不存在)"),
                                           "COM33 (/dev/ttyUSB0)"}));
    // Emitting activated directly stands in for a user choice. findData finds the row by its port
    // number, since each item carries its number as data. Leaving COM5 for another port removes
    // COM5's absent entry.
    chooser.activated(chooser.findData(33));
    EXPECT_EQ(chooser.PortNumber(), 33);
    EXPECT_EQ(Items(chooser), QStringList({"COM1 (/dev/ttyS0)", "COM33 (/dev/ttyUSB0)"}));
}

TEST_F(PortChooserTest, ResumingOrOpeningTheListLooksAgain) {
    int looked = 0;
    PortChooser chooser([&] {
        ++looked;
        return present;
    });
    // With a 20 ms interval and following paused, 100 ms of event processing must not call the
    // enumerator even once.
    chooser.SetRefreshInterval(20);
    chooser.FollowPorts(false);  // a line is open
    present.erase(present.begin() + 1);
    const int before = looked;
    QElapsedTimer clock;
    for (clock.start(); clock.elapsed() < 100;) QCoreApplication::processEvents();
    EXPECT_EQ(looked, before);
    chooser.FollowPorts(true);  // looks at once
    EXPECT_EQ(Items(chooser), QStringList({"COM1 (/dev/ttyS0)"}));
    chooser.FollowPorts(false);
    present.push_back({33, "/dev/ttyUSB0", "COM33 (/dev/ttyUSB0)"});
    chooser.showPopup();  // the list the user opens is never stale
    EXPECT_EQ(Items(chooser), QStringList({"COM1 (/dev/ttyS0)", "COM33 (/dev/ttyUSB0)"}));
    chooser.hidePopup();
}

// With nothing enumerated, the default port 1 is still chosen and shown as absent.
TEST_F(PortChooserTest, WithNoPortsAtAllTheDefaultStillShows) {
    PortChooser chooser([] { return std::vector<PortEntry>{}; });
    EXPECT_EQ(chooser.PortNumber(), 1);
    EXPECT_EQ(chooser.currentText(), QStringLiteral("COM1 (不存在)"));
}

}  // namespace
}  // namespace tarvo
