// The value store under the trend's curves (range summaries, bytes a point) and the
// axis ticks of the plots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ui/toolkit/AxisTicks.h"
#include "ui/toolkit/WaveformSeries.h"

namespace tarvo {
namespace {

// --- Summaries ---------------------------------------------------------------

ValueRange BruteForce(const std::vector<float>& points, int64_t first, int64_t last) {
    ValueRange r;
    // Clipping to the stored indices makes queries partly or wholly outside the points comparable
    // with Range.
    for (int64_t i = std::max<int64_t>(first, 0); i < std::min<int64_t>(last, points.size()); ++i)
        r.Add(points[i]);
    return r;
}

TEST(WaveformSeries, RangeAgreesWithAScanOfThePoints) {
    // The seed is fixed so any mismatch can be replayed.
    std::mt19937 rng(742);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    WaveformSeries series;
    std::vector<float> points;
    // Sizes just off the block and chunk boundaries, where summaries end.
    for (int64_t size : {1, 15, 16, 17, 1000, 65536 + 33, 200003}) {
        // The series is extended, not rebuilt, so each size appends on top of existing summaries.
        while (static_cast<int64_t>(points.size()) < size) {
            // Now and then a value the plot must step over, not draw.
            float v = value(rng);
            // Rare NaN and infinity values; an infinity draw can replace a NaN drawn just before
            // it.
            if (rng() % 997 == 0) v = std::numeric_limits<float>::quiet_NaN();
            if (rng() % 991 == 0) v = std::numeric_limits<float>::infinity();
            series.Append(v);
            points.push_back(v);
        }
        ASSERT_EQ(series.Count(), size);
        // Queries run from five before the start to five past the end, and equal ends give an
        // empty range.
        std::uniform_int_distribution<int64_t> index(-5, size + 5);
        for (int trial = 0; trial < 300; ++trial) {
            int64_t a = index(rng), b = index(rng);
            if (a > b) std::swap(a, b);
            const ValueRange expected = BruteForce(points, a, b);
            const ValueRange got = series.Range(a, b);
            ASSERT_EQ(got.Empty(), expected.Empty()) << size << " [" << a << "," << b << ")";
            if (!expected.Empty()) {
                // Exact equality, since a minimum or maximum is one of the stored floats.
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
    // Index 123456 was appended as 123456 % 100, which is 56.
    EXPECT_EQ(series.At(123456), 56.0f);
    // The average must stay between one float and two floats a point.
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

TEST(AxisTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
    // Example: a span of 0.03 over 3 ticks is 0.01 exactly; 187887 over 8 rounds up to 50000.
    for (const StepCase& c : {StepCase{10, 5, 2}, StepCase{1, 5, 0.2}, StepCase{7, 10, 1},
                              StepCase{99999 + 88888, 8, 50000}, StepCase{0.03, 3, 0.01},
                              StepCase{0, 5, 1}, StepCase{100, 0, 100}})
        EXPECT_DOUBLE_EQ(NiceStep(c.span, c.maxTicks), c.step) << c.span << " / " << c.maxTicks;
}

TEST(AxisTicks, TicksAreMultiplesInsideTheRangeWithAnExactZero) {
    const std::vector<double> ticks = TickValues(-0.3, 0.3, 0.1);
    // Steps of 0.1 from -0.3 to 0.3 give seven values, the middle one an exact zero.
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[3], 0.0);
    EXPECT_NEAR(ticks.front(), -0.3, 1e-12);
    // A span of 1e12 in steps of 1e-6 would need 1e18 ticks, so an empty result is expected.
    EXPECT_TRUE(TickValues(0, 1e12, 1e-6).empty());  // refuses a runaway count
}

// --- The widget --------------------------------------------------------------

}  // namespace
}  // namespace tarvo
