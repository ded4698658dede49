// The trend: curves against time with gaps, several channels kept apart,
// zoom, pan, hold, the cursor readout and the exports of the visible range.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <random>

#include "GuiTestSupport.h"
#include "language/AppLanguage.h"
#include "ui/measurement/GraphForm.h"
#include "ui/measurement/TrendExport.h"
#include "ui/session/FileChooser.h"
#include "ui/toolkit/TrendPlot.h"
#include "ui/toolkit/TrendSeries.h"

namespace tarvo {
namespace {

// A NaN value marks a gap point in a series and shows as "—" in the readout.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// --- Points ------------------------------------------------------------------

TEST(TrendSeries, TimesAndSearchesAgreeWithAPlainList) {
    // A fixed seed makes the 200000 random times, and the queries against them, the same on every
    // run.
    std::mt19937 rng(15);
    TrendSeries series;
    std::vector<int64_t> times;
    int64_t t = 1000;
    for (int i = 0; i < 200000; ++i) {
        // Mostly a poll period, now and then the same time (a gap point), a
        // pause longer than a block can span, or a clock stepped back.
        const int kind = int(rng() % 1000);
        // Out of every 1000 steps, about 3 are pauses of 70000 to 269999, 7 repeat the time, 2
        // step back by 500, and the rest are 95 to 104.
        const int64_t step = kind < 3    ? 70000 + int64_t(rng() % 200000)
                             : kind < 10 ? 0
                             : kind < 12 ? -500
                                         : 95 + int64_t(rng() % 10);
        t += step;
        series.Append(t, float(i % 7));
        // The reference list keeps times non-decreasing: a time stepped back is expected to be
        // stored as the previous time, which is what TimeAt is checked against.
        times.push_back(times.empty() ? t : std::max(t, times.back()));
        // The next step starts from the stored time rather than the stepped-back one, so the
        // reference list and the series stay in agreement.
        t = times.back();
    }
    ASSERT_EQ(series.Count(), int64_t(times.size()));
    for (int trial = 0; trial < 3000; ++trial) {
        const int64_t i = int64_t(rng() % times.size());
        ASSERT_EQ(series.TimeAt(i), times[size_t(i)]) << i;
        // Queries run from 10 below the first time to about 10 past the last, and every other one
        // is offset by 0.5, so both exact and in-between times are tested against
        // std::lower_bound.
        const double query = double(times.front() - 10) +
                             double(rng() % uint64_t(times.back() - times.front() + 20)) +
                             (trial % 2 ? 0.5 : 0.0);
        const int64_t expected =
            std::lower_bound(times.begin(), times.end(), query,
                             [](int64_t a, double b) { return double(a) < b; }) -
            times.begin();
        ASSERT_EQ(series.LowerBound(query), expected) << query;
    }
    EXPECT_EQ(series.LastTime(), times.back());
    EXPECT_EQ(series.FirstTime(), times.front());
}

TEST(TrendSeries, APointCostsLessThanEightBytes) {
    TrendSeries series;
    // One million points, 100 apart, make a series large enough for fixed overhead to vanish from
    // the per-point cost.
    for (int i = 0; i < 1000000; ++i) series.Append(int64_t(i) * 100, float(i % 100));
    const double perPoint = double(series.MemoryBytes()) / double(series.Count());
    EXPECT_GE(perPoint, 6.0);  // a float and a 16-bit offset each, at least
    EXPECT_LE(perPoint, 8.0);
    // Point 123456 holds 123456 % 100, which is 56, and point 999999 was appended at 999999 × 100.
    EXPECT_EQ(series.ValueAt(123456), 56.0f);
    EXPECT_EQ(series.TimeAt(999999), 99999900);
}

// --- Curves from messages ----------------------------------------------------

MeasurementMessage Message(std::vector<float> values, bool valid = true) {
    return MeasurementMessage{1, std::move(values), valid ? 1u : 0u};
}

// The points of a curve as text: "t=v" or "t=gap".
std::vector<std::string> Points(const TrendSeries& s) {
    std::vector<std::string> out;
    for (int64_t i = 0; i < s.Count(); ++i) {
        // Any non-finite value prints as "gap", and finite values are truncated to int, which is
        // enough for the whole-number test data.
        const float v = s.ValueAt(i);
        out.push_back(std::to_string(s.TimeAt(i)) + "=" +
                      (std::isfinite(v) ? std::to_string(int(v)) : std::string("gap")));
    }
    return out;
}

TEST(TrendCurves, FailedPollsMarkersPausesAndMissingRowsAreGaps) {
    TrendCurves curves;
    using V = std::vector<std::string>;
    // Each message holds the module's channels followed by two cold-junction values, so the five
    // values here are three channels plus 20 and 21, and the later four values are two channels
    // plus 20 and 21.
    curves.Append(Message({1, 2, 3, 20, 21}), 0);           // three channels
    curves.Append(Message({1, 2, 3, 20, 21}, false), 100);  // a failed poll
    curves.Append(Message({1, 2, 3, 20, 21}, false), 200);  // still failing
    curves.Append(Message({4, 99999, 6, 20, 21}), 300);     // channel 2 over range
    curves.Append(Message({5, -88888, 7, 20, 21}), 400);    // channel 2 off
    curves.Append(Message({6, 2, 8, 20, 21}), 2500);        // after a pause
    curves.Append(Message({7, 2, 20, 21}), 2600);           // a two-channel module now
    EXPECT_EQ(Points(curves.Series(0)),
              (V{"0=1", "100=gap", "300=4", "400=5", "400=gap", "2500=6", "2600=7"}));
    // Channel 2's curve was already in a gap after time 100, so its over-range and off readings at
    // 300 and 400 add no further points.
    EXPECT_EQ(Points(curves.Series(1)), (V{"0=2", "100=gap", "2500=2", "2600=2"}))
        << "one gap point ends a run of values, however long the outage";
    // At 2600 the module reports two channels, so channel 3 gets a gap point there instead of a
    // value.
    EXPECT_EQ(Points(curves.Series(2)),
              (V{"0=3", "100=gap", "300=6", "400=7", "400=gap", "2500=8", "2600=gap"}));
    // The cold junctions stay on their curves whatever the channel count.
    EXPECT_EQ(Points(curves.Series(8)),
              (V{"0=20", "100=gap", "300=20", "400=20", "400=gap", "2500=20", "2600=20"}));
    EXPECT_EQ(Points(curves.Series(9)).back(), "2600=21");
    // Series 3 stays empty because no message carries a fourth channel.
    EXPECT_EQ(curves.Series(3).Count(), 0);
    EXPECT_EQ(TrendCurves::Label(2), "通道3");
    EXPECT_EQ(TrendCurves::Label(9), "冷端CH8");
}

// --- Drawing -----------------------------------------------------------------

class TrendPlotTest : public ::testing::Test {
  protected:
    // The QApplication is made once for the whole suite, before any TrendPlot member is
    // constructed.
    static void SetUpTestSuite() { test::EnsureApplication(); }
    // A fixed 800x400 size makes the plot area, and so the pixel columns measured below, the same
    // on every run.
    void SetUp() override { plot.resize(800, 400); }
    void Show(std::initializer_list<const TrendSeries*> series) {
        std::vector<TrendCurve> curves;
        const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen};
        int i = 0;
        for (const TrendSeries* s : series)
            curves.push_back({QStringLiteral("通道%1").arg(i + 1), colours[i++ % 3], s, true});
        plot.SetCurves(curves);
    }
    QImage Render() {
        QImage image(plot.size(), QImage::Format_ARGB32);
        plot.render(&image);
        return image;
    }
    // Rows of pixels of `colour` in the column of time `ms`.
    std::vector<int> Pixels(const QImage& image, double ms, QColor colour = Qt::red) {
        const TrendPlot::Range v = plot.Visible();
        const QRect a = plot.PlotArea();
        // The time maps linearly onto the plot's columns: x0 falls on the left edge and x1 on left
        // + width − 1, so a time halfway between them falls on the middle column.
        const int x = a.left() + int(std::lround((ms - v.x0) / (v.x1 - v.x0) * (a.width() - 1)));
        std::vector<int> rows;
        for (int y = a.top(); y <= a.bottom(); ++y)
            if (image.pixelColor(x, y) == colour) rows.push_back(y);
        return rows;
    }
    TrendPlot plot;
};

TEST_F(TrendPlotTest, FailedPollsAndPausesLeaveGapsInTime) {
    TrendCurves curves;
    int64_t t = 0;
    auto run = [&](int64_t until, bool valid) {
        // The value alternates between 5 and 6, so the curve has a visible height; the two other
        // channels are zero.
        for (; t < until; t += 100) curves.Append(Message({5.0f + (t / 100) % 2, 0, 0}, valid), t);
    };
    run(10000, true);
    run(12000, false);  // the link lost for two seconds
    run(20000, true);
    // The jump from 19900 to 25000 leaves five seconds with no points at all, which must also be
    // drawn as a gap.
    t = 25000;  // five seconds without messages: pages were read
    run(30000, true);
    Show({&curves.Series(0)});
    const QImage image = Render();
    // While following the data, the visible range ends at the last point's time, 29900.
    EXPECT_DOUBLE_EQ(plot.Visible().x1, 29900);
    for (double ms : {5000.0, 15000.0, 27000.0}) EXPECT_FALSE(Pixels(image, ms).empty()) << ms;
    for (double ms : {10500.0, 11500.0, 21000.0, 24000.0})
        EXPECT_TRUE(Pixels(image, ms).empty()) << ms;
}

TEST_F(TrendPlotTest, TheValueAxisFitsTheVisibleRangeAndTheViewZoomsAndPans) {
    TrendSeries low, high;
    for (int i = 0; i <= 200; ++i) {
        low.Append(i * 100, i < 100 ? 1.0f : 2.0f);
        high.Append(i * 100, i < 100 ? 10.0f : 100.0f);
    }
    Show({&low, &high});
    TrendPlot::Range v = plot.Visible();
    EXPECT_LE(v.y0, 1.0);
    EXPECT_GE(v.y1, 100.0);
    // Zooming to 0 to 9000 stops following and shows only points before the jump, so the values
    // span only 1 to 10 and the axis must no longer reach 100.
    plot.ZoomTime(0, 9000);
    v = plot.Visible();
    EXPECT_FALSE(plot.FollowsData());
    EXPECT_LE(v.y0, 1.0);
    EXPECT_GE(v.y1, 10.0);
    EXPECT_LT(v.y1, 20.0) << "the 100s of later points are not visible";

    // The wheel over the plot zooms time around the cursor; over the value
    // axis, the values.
    const QRect a = plot.PlotArea();
    const QPointF middle(a.center());
    // One wheel notch inward (120) over the middle narrows the time span to 0.8 × 9000 = 7200
    // around the cursor's time of about 4500, leaving the value range as it was.
    QWheelEvent inward(middle, plot.mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&plot, &inward);
    const TrendPlot::Range w = plot.Visible();
    EXPECT_NEAR(w.x1 - w.x0, 0.8 * 9000, 1);
    EXPECT_NEAR((w.x0 + w.x1) / 2, 4500, 60);
    EXPECT_EQ(w.y0, v.y0);
    const QPointF onAxis(a.left() - 5, a.center().y());
    // Two notches outward (−240) over the value axis widen only the values, by 1 / 0.8² = 1 /
    // 0.64, and leave the time range untouched.
    QWheelEvent values(onAxis, plot.mapToGlobal(onAxis), {}, {0, -240}, Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&plot, &values);
    const TrendPlot::Range y = plot.Visible();
    EXPECT_EQ(y.x0, w.x0);
    EXPECT_NEAR(y.y1 - y.y0, (w.y1 - w.y0) / 0.64, 1e-6);

    // A rubber band zooms to its rectangle.
    const QPoint from(a.left() + a.width() / 4, a.top() + a.height() / 4);
    // The band runs from a quarter to half of the plot area in each direction, so both spans
    // shrink to a quarter.
    const QPoint to(a.left() + a.width() / 2, a.top() + a.height() / 2);
    QTest::mousePress(&plot, Qt::LeftButton, {}, from);
    QTest::mouseMove(&plot, to);
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, to);
    const TrendPlot::Range band = plot.Visible();
    EXPECT_NEAR(band.x1 - band.x0, (y.x1 - y.x0) / 4, (y.x1 - y.x0) / 200);
    EXPECT_NEAR(band.y1 - band.y0, (y.y1 - y.y0) / 4, (y.y1 - y.y0) / 100);

    // Dragging with the right button moves the view by what it covers.
    QTest::mousePress(&plot, Qt::RightButton, {}, to);
    // Dragging right by half the plot width shifts the view to earlier times by half its span,
    // keeping the span itself.
    QTest::mouseMove(&plot, to + QPoint(a.width() / 2, 0));
    QTest::mouseRelease(&plot, Qt::RightButton, {}, to + QPoint(a.width() / 2, 0));
    const TrendPlot::Range panned = plot.Visible();
    EXPECT_NEAR(panned.x0, band.x0 - (band.x1 - band.x0) / 2, (band.x1 - band.x0) / 100);
    EXPECT_NEAR(panned.x1 - panned.x0, band.x1 - band.x0, 1e-6);

    plot.ResetView();
    EXPECT_TRUE(plot.FollowsData());
    // Resetting follows the data again, so the view ends at the last point, 200 × 100 = 20000.
    EXPECT_EQ(plot.Visible().x1, 20000);
}

TEST_F(TrendPlotTest, AHeldViewStaysPutWhilePointsComeAndTheReadoutNamesEachCurve) {
    TrendSeries a, b;
    for (int i = 0; i <= 100; ++i) {
        a.Append(i * 100, float(i));
        b.Append(i * 100, i == 50 ? kNaN : 7.5f);
    }
    Show({&a, &b});
    plot.SetHeld(true);
    for (int i = 101; i <= 150; ++i) a.Append(i * 100, float(i));
    // While the view is held, new points do not move it; releasing the hold jumps it to the newest
    // point at 15000.
    plot.DataAppended();
    EXPECT_EQ(plot.Visible().x1, 10000);
    plot.SetHeld(false);
    EXPECT_EQ(plot.Visible().x1, 15000);

    plot.ZoomTime(0, 10000);
    const QRect area = plot.PlotArea();
    // With the range at 0 to 10000, the middle column is 5000 ms, where curve a reads 50 and curve
    // b holds the NaN that shows as "—".
    const int at5s = area.left() + (area.width() - 1) / 2;
    EXPECT_EQ(plot.ReadoutAt(at5s), QStringLiteral("5.000 s\n通道1: 50\n通道2: —"));
    const int at2s = area.left() + int(std::lround((area.width() - 1) * 0.2));
    EXPECT_EQ(plot.ReadoutAt(at2s), QStringLiteral("2.000 s\n通道1: 20\n通道2: 7.5"));
    // A column left of the plot area has no time, so the readout is empty.
    EXPECT_EQ(plot.ReadoutAt(area.left() - 3), QString());
}

// --- The window --------------------------------------------------------------

class TrendWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApplication();
        graph = std::make_unique<TGraphFrm>(nullptr, &messages, &files);
        // A fixed clock makes the proposed export file names predictable.
        graph->SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0)); });
        graph->resize(900, 500);
    }
    test::RecordingMessages messages;
    test::ScriptedFileDialogs dialogs;
    FileChooser files{&dialogs};
    test::ScratchFolder dir;
    std::unique_ptr<TGraphFrm> graph;
};

TEST_F(TrendWindow, ChangingTheChosenChannelKeepsEachCurveItsOwn) {
    // Channel 1 reads 10, channel 3 reads 30; the user watches 1, then 3.
    for (int i = 0; i < 10; ++i)
        graph->AppendMeasurementAt(Message({10, 20, 30, 1, 2}), 0, i * 100);
    // The third argument is the channel the user watches: 0 for the first ten messages and 2 for
    // the next ten. Both curves are still fed from every message, as the value checks below show.
    for (int i = 10; i < 20; ++i)
        graph->AppendMeasurementAt(Message({10, 20, 30, 1, 2}), 2, i * 100);
    EXPECT_TRUE(graph->CurveTicked(0));
    EXPECT_TRUE(graph->CurveTicked(2));
    EXPECT_FALSE(graph->CurveTicked(1));
    EXPECT_EQ(graph->PointCount(), 20);
    // Item 8, a cold-junction curve, stays listed, while item 3 is hidden because the messages
    // carry only three channels.
    EXPECT_FALSE(graph->ChannelList->item(8)->isHidden());
    EXPECT_TRUE(graph->ChannelList->item(3)->isHidden()) << "a three-channel module";
    for (int c : {0, 2}) {
        const TrendSeries& s = graph->Curves().Series(c);
        ASSERT_EQ(s.Count(), 20);
        for (int64_t i = 0; i < 20; ++i) EXPECT_EQ(s.ValueAt(i), c == 0 ? 10.0f : 30.0f);
    }
    // Drawn: channel 1's colour never leaves channel 1's level.
    graph->show();
    const QImage image = graph->Chart1->grab().toImage();
    const QRect a = graph->Chart1->PlotArea();
    const QColor first = graph->Chart1->Curves()[0].colour;
    // The lowest and highest start past opposite ends of the area, so lowest stays −1 when channel
    // 1's colour is never found.
    int lowest = -1, highest = a.bottom() + 1;
    // The left half: the legend sits at the right.
    for (int x = a.left(); x <= a.center().x(); ++x)
        for (int y = a.top(); y <= a.bottom(); ++y)
            if (image.pixelColor(x, y) == first) {
                lowest = std::max(lowest, y);
                highest = std::min(highest, y);
            }
    ASSERT_GE(lowest, 0);
    // Channel 1's pixels must span at most two rows, meaning its flat line at 10 never jumps to
    // channel 3's level of 30.
    EXPECT_LE(lowest - highest, 1);
    // The choice beyond the message's values ticks nothing more.
    graph->AppendMeasurementAt(Message({10, 20, 30, 1, 2}), 7, 2000);
    // Choosing channel 7, beyond the three values the message carries, leaves exactly the two
    // curves already ticked.
    int ticked = 0;
    for (int c = 0; c < TrendCurves::kCurveCount; ++c) ticked += graph->CurveTicked(c);
    EXPECT_EQ(ticked, 2);
}

TEST_F(TrendWindow, ExportsTheVisibleRangeAsDataAndAsAPicture) {
    // Each message is two channels, whose values are i and 2.5, plus cold junctions 20 and 21;
    // message 20, at 2000 ms, is a failed poll.
    for (int i = 0; i < 50; ++i)
        graph->AppendMeasurementAt(Message({float(i), 2.5f, 20, 21}, i != 20), 0, i * 100);
    graph->SetCurveTicked(8, true);
    // The range 1800 to 2200 covers five points, and the export contains only these, inclusive at
    // both ends.
    graph->Chart1->ZoomTime(1800, 2200);
    dialogs.answer = QString::fromStdString(dir.File("view.csv"));
    graph->ExportCsvBtn->click();
    ASSERT_EQ(dialogs.proposed.size(), 1u);
    EXPECT_TRUE(dialogs.proposed[0].endsWith(QStringLiteral("/趋势_20261213_090000.csv")));
    const QDateTime origin = graph->Curves().Origin();
    // Time cells are the curves' origin plus each point's offset, written with milliseconds.
    auto time = [&](int ms) {
        return origin.addMSecs(ms)
            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
            .toStdString();
    };
    // Columns exist only for ticked curves: channel 1 and cold junction 8, which is headed 冷端CH1.
    // The failed poll leaves both of its cells empty, and rows end in CRLF after a UTF-8 BOM.
    EXPECT_EQ(test::ReadText(dir.File("view.csv")),
              "\xEF\xBB\xBF时间,经过秒数,通道1,冷端CH1\r\n" +  //
                  time(1800) + ",1.800,18,20\r\n" +            //
                  time(1900) + ",1.900,19,20\r\n" +            //
                  time(2000) + ",2.000,,\r\n" +                // the failed poll
                  time(2100) + ",2.100,21,20\r\n" +            //
                  time(2200) + ",2.200,22,20\r\n");

    dialogs.answer = QString::fromStdString(dir.File("view.png"));
    graph->ExportPngBtn->click();
    EXPECT_TRUE(dialogs.proposed[1].endsWith(QStringLiteral("/趋势_20261213_090000.png")));
    const QImage picture(QString::fromStdString(dir.File("view.png")));
    // The picture is saved at device pixels, so its size is the chart's size scaled by the device
    // pixel ratio.
    EXPECT_EQ(picture.size(), graph->Chart1->size() * graph->Chart1->devicePixelRatio());
    EXPECT_TRUE(messages.calls.empty());

    // A file that cannot be written is reported, not passed over.
    dialogs.answer = QString::fromStdString(dir.File("no/such/folder/view.csv"));
    // A folder that does not exist makes the CSV save fail, and that failure produces one message.
    graph->ExportCsvBtn->click();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.startsWith(QStringLiteral("无法保存数据")));
}

TEST_F(TrendWindow, InEnglishTheControlsAndTheExportFollowAndTheCurvesStayAsTheyWere) {
    for (int i = 0; i < 20; ++i)
        graph->AppendMeasurementAt(Message({float(i), 2.5f, 20, 21}), 0, i * 100);
    graph->SetCurveTicked(8, true);
    // The pause is set before the switch, so the English button must read "Resume", keeping the
    // held state.
    graph->PauseBtn->setChecked(true);
    const int64_t points = graph->Curves().Series(0).Count();
    struct Restore {
        ~Restore() { ApplyLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(ApplyLanguage(Language::English));
    QCoreApplication::processEvents();  // the windows are told by a posted event
    EXPECT_EQ(graph->windowTitle(), QStringLiteral("Show trend"));
    EXPECT_EQ(graph->PauseBtn->text(), QStringLiteral("Resume")) << "held, as before";
    EXPECT_EQ(graph->AxisBox->itemText(0), QStringLiteral("Elapsed time (s)"));
    EXPECT_EQ(graph->ExportCsvBtn->text(), QStringLiteral("Export data"));
    EXPECT_TRUE(graph->CurveTicked(0));
    EXPECT_TRUE(graph->CurveTicked(8));
    // Changing the language must not clear or add points.
    EXPECT_EQ(graph->Curves().Series(0).Count(), points);

    dialogs.answer = QString::fromStdString(dir.File("view.csv"));
    graph->ExportCsvBtn->click();
    ASSERT_EQ(dialogs.proposed.size(), 1u);
    EXPECT_TRUE(dialogs.proposed[0].endsWith(QStringLiteral("/trend_20261213_090000.csv")));
    // The first 18 bytes are the 3-byte BOM plus "Time,Elapsed s," (15 characters), so the CSV
    // header follows the language in use when the export was made.
    EXPECT_EQ(test::ReadText(dir.File("view.csv")).substr(0, 18), "\xEF\xBB\xBFTime,Elapsed s,");

    // Switching back is checked here directly; the Restore guard would only reset the language
    // silently at the end of the test.
    ApplyLanguage(Language::Chinese);
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->PauseBtn->text(), QStringLiteral("继续显示"));
    EXPECT_EQ(graph->AxisBox->itemText(0), QStringLiteral("经过时间(秒)"));
}

}  // namespace
}  // namespace tarvo
