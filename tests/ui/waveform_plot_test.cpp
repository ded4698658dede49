/*
 * Checks the point store against a plain scan, the axis tick helpers against fixed steps, and the
 * plot widget by painting it into an image. The fixture creates one QApplication before the first
 * test builds its plot member, because no widget can exist without one. Each widget test appends
 * points, renders the plot at 617 by 419 onto white, and reads red pixels column by column.
 * ColumnOf predicts where a point index lands, so each spike, dip or gap can be checked in its own
 * column.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <limits>
#include <random>

#include "ui/toolkit/AxisTicks.h"
#include "ui/toolkit/WaveformPlot.h"
#include "ui/toolkit/WaveformSeries.h"

namespace tarvo {
namespace {

// --- Summaries ---------------------------------------------------------------

ValueRange BruteForce(const std::vector<float>& points, int64_t first, int64_t last) {
    ValueRange r;
    // The loop is clipped to the valid indices, so a query such as [-5, size + 5) is compared
    // against the same points that Range may use.
    for (int64_t i = std::max<int64_t>(first, 0); i < std::min<int64_t>(last, points.size()); ++i)
        r.Add(points[i]);
    return r;
}

TEST(WaveformSeries, RangeAgreesWithAScanOfThePoints) {
    // A fixed seed makes a failing size and query reproducible.
    std::mt19937 rng(742);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    WaveformSeries series;
    std::vector<float> points;
    // Sizes just off the block and chunk boundaries, where summaries end.
    for (int64_t size : {1, 15, 16, 17, 1000, 65536 + 33, 200003}) {
        // The same series keeps growing from one size to the next, so later sizes test appends on
        // top of summaries that were already built.
        while (static_cast<int64_t>(points.size()) < size) {
            // Now and then a value the plot must step over, not draw.
            float v = value(rng);
            // The expected side goes through the same ValueRange::Add, so Range has to agree
            // however Add treats NaN and infinity.
            if (rng() % 997 == 0) v = std::numeric_limits<float>::quiet_NaN();
            if (rng() % 991 == 0) v = std::numeric_limits<float>::infinity();
            series.Append(v);
            points.push_back(v);
        }
        ASSERT_EQ(series.Count(), size);
        // Indices reach five past each end, which covers clipped queries, queries wholly outside
        // the points, and a == b, which gives an empty range.
        std::uniform_int_distribution<int64_t> index(-5, size + 5);
        for (int trial = 0; trial < 300; ++trial) {
            int64_t a = index(rng), b = index(rng);
            if (a > b) std::swap(a, b);
            const ValueRange expected = BruteForce(points, a, b);
            const ValueRange got = series.Range(a, b);
            // Emptiness is checked first, since min and max are compared only when the range holds
            // a point.
            ASSERT_EQ(got.Empty(), expected.Empty()) << size << " [" << a << "," << b << ")";
            if (!expected.Empty()) {
                ASSERT_EQ(got.min, expected.min) << size << " [" << a << "," << b << ")";
                ASSERT_EQ(got.max, expected.max) << size << " [" << a << "," << b << ")";
            }
        }
        const ValueRange all = BruteForce(points, 0, size);
        EXPECT_EQ(series.Overall().min, all.min);
        EXPECT_EQ(series.Overall().max, all.max);
    }
}

TEST(WaveformSeries, KeepsPointsCompactly) {
    WaveformSeries series;
    for (int i = 0; i < 300000; ++i) series.Append(static_cast<float>(i % 100));
    // 123456 % 100 is 56, so At must give back exactly the value appended at that index.
    EXPECT_EQ(series.At(123456), 56.0f);
    // Between 4 and 8 bytes a point: a float for each point, plus summaries that add less than
    // another 4 bytes a point on average.
    const double perPoint = static_cast<double>(series.MemoryBytes()) / series.Count();
    EXPECT_GE(perPoint, 4.0);  // every point is held, as a float
    EXPECT_LT(perPoint, 8.0);
}

// --- Axis ticks --------------------------------------------------------------

struct StepCase {
    double span;
    int maxTicks;
    double step;
};

// Worked cases: 10 over 5 ticks is 2. 7 over 10 is 0.7, which goes up to 1. 187887 over 8 is about
// 23486, past 20000, so 50000. A zero span gives 1, and zero ticks gives the whole span.
TEST(AxisTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
    for (const StepCase& c : {StepCase{10, 5, 2}, StepCase{1, 5, 0.2}, StepCase{7, 10, 1},
                              StepCase{99999 + 88888, 8, 50000}, StepCase{0.03, 3, 0.01},
                              StepCase{0, 5, 1}, StepCase{100, 0, 100}})
        EXPECT_DOUBLE_EQ(NiceStep(c.span, c.maxTicks), c.step) << c.span << " / " << c.maxTicks;
}

TEST(AxisTicks, TicksAreMultiplesInsideTheRangeWithAnExactZero) {
    // Seven ticks from -0.3 to 0.3; EXPECT_EQ demands that the middle one is exactly 0.0, not a
    // rounding remainder.
    const std::vector<double> ticks = TickValues(-0.3, 0.3, 0.1);
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[3], 0.0);
    EXPECT_NEAR(ticks.front(), -0.3, 1e-12);
    // 1e12 / 1e-6 would be 1e18 ticks.
    EXPECT_TRUE(TickValues(0, 1e12, 1e-6).empty());  // refuses a runaway count
}

// --- The widget --------------------------------------------------------------

class WaveformPlotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // These are static because QApplication keeps argc and argv for its lifetime. It is
        // created once and reused by every later test in the process.
        static int argc = 1;
        static char name[] = "waveform_plot_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }

    QImage Render() {
        plot.resize(617, 419);
        QImage image(plot.size(), QImage::Format_ARGB32);
        // With a white background, any red pixel comes from the plot's own painting.
        image.fill(Qt::white);
        plot.render(&image);
        return image;
    }
    static bool IsRed(const QImage& image, int x, int y) {
        // Only an exact match counts, so smoothed edges in other shades are ignored.
        return image.pixelColor(x, y) == QColor(Qt::red);
    }
    // Topmost and bottommost red pixel of a column, or -1 when there is none.
    static std::pair<int, int> RedSpan(const QImage& image, int x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (IsRed(image, x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
        return {top, bottom};
    }
    int ColumnOf(int64_t index) {
        const QRect area = plot.PlotArea();
        // The first index maps to area.left() and the last to area.left() + width - 1. With 3
        // points, index 1 lands at left + round((width - 1) / 2). The division by Count() - 1
        // needs at least two points.
        return area.left() + static_cast<int>(std::lround(static_cast<double>(index) /
                                                          (plot.Count() - 1) * (area.width() - 1)));
    }

    WaveformPlot plot;
};

TEST_F(WaveformPlotTest, CountsAppendedPoints) {
    EXPECT_EQ(plot.Count(), 0);
    for (int i = 0; i < 5; ++i) plot.Append(1.0f);
    EXPECT_EQ(plot.Count(), 5);
}

TEST_F(WaveformPlotTest, EnvelopeShowsASpikeAndADipInTheirColumns) {
    // Far more points than columns: the envelope path. A spike and a dip one
    // point wide must survive the reduction to pixel columns.
    constexpr int64_t kPoints = 20000, kSpike = 12345, kDip = 4000;
    // 20000 points across about 600 columns is roughly 33 points a column.
    for (int64_t i = 0; i < kPoints; ++i)
        plot.Append(i == kSpike ? 5.0f : i == kDip ? -5.0f : 0.0f);
    const QImage image = Render();
    const QRect area = plot.PlotArea();

    int highest = image.height(), highestColumn = -1, lowest = -1, lowestColumn = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        const auto [top, bottom] = RedSpan(image, x);
        // A column without red would mean the reduction lost the line there.
        ASSERT_GE(top, 0) << "gap in the line at column " << x;
        if (top < highest) highest = top, highestColumn = x;
        if (bottom > lowest) lowest = bottom, lowestColumn = x;
    }
    // One column of slack allows for rounding in ColumnOf.
    EXPECT_NEAR(highestColumn, ColumnOf(kSpike), 1);
    EXPECT_NEAR(lowestColumn, ColumnOf(kDip), 1);
    // Automatic axes: zero near the middle, +5 and -5 equally far from it and
    // well clear of it.
    const int zero = RedSpan(image, area.left() + 5).first;
    // Five columns in covers only zero-valued points, well before the dip at index 4000.
    EXPECT_NEAR(zero, (area.top() + area.bottom()) / 2, 2);
    EXPECT_GT(zero - highest, area.height() / 3);
    // Equal distances show that the automatic range is symmetric about zero.
    EXPECT_NEAR(zero - highest, lowest - zero, 2);
}

TEST_F(WaveformPlotTest, FewPointsAreJoinedByALine) {
    // The middle point is the maximum and the two ends the minimum, so the line should touch the
    // area's top at ColumnOf(1) and its bottom at ColumnOf(0).
    for (float v : {0.0f, 10.0f, 0.0f}) plot.Append(v);
    const QImage image = Render();
    const QRect area = plot.PlotArea();
    EXPECT_NEAR(RedSpan(image, ColumnOf(1)).first, area.top(), 1);
    EXPECT_NEAR(RedSpan(image, ColumnOf(0)).second, area.bottom(), 1);
    // Halfway up the rising segment, the line passes through the middle.
    const auto [top, bottom] = RedSpan(image, (ColumnOf(0) + ColumnOf(1)) / 2);
    EXPECT_NEAR((top + bottom) / 2, (area.top() + area.bottom()) / 2, 3);
}

TEST_F(WaveformPlotTest, UnreadableValuesLeaveAGapNotABrokenPlot) {
    for (int i = 0; i < 40; ++i)
        plot.Append(i == 20 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i % 2));
    const QImage image = Render();
    // 40 points over about 600 columns leaves roughly 15 pixels between points, so the NaN column
    // stays clear of the neighbouring segments.
    EXPECT_EQ(RedSpan(image, ColumnOf(20)).first, -1);
    EXPECT_GE(RedSpan(image, ColumnOf(10)).first, 0);
    EXPECT_GE(RedSpan(image, ColumnOf(30)).first, 0);
}

TEST_F(WaveformPlotTest, EmptyAndConstantSeriesRender) {
    QImage image = Render();
    EXPECT_EQ(RedSpan(image, plot.PlotArea().center().x()).first, -1);
    // A constant run still needs a nonzero span; the flat line must sit strictly inside the area,
    // not on its top or bottom edge.
    for (int i = 0; i < 3000; ++i) plot.Append(99999.0f);  // "+OL" for the whole run
    image = Render();
    const QRect area = plot.PlotArea();
    const int y = RedSpan(image, area.center().x()).first;
    EXPECT_GT(y, area.top());
    EXPECT_LT(y, area.bottom());
}

}  // namespace
}  // namespace tarvo
