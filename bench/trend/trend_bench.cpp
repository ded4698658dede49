// Prints how long appending one point to each curve and repainting takes for
// the trend the window shows, with 8 curves of a million points each, every
// point a time and a value, drawn at 1280x720 whole and zoomed (goal: one
// 60 Hz frame, under 16 ms at p99), and the bytes a point costs (goal: at most
// 8). Run: trend_bench [points] [frames] [trend.png]
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "ui/toolkit/TrendPlot.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Resident set size in bytes, from /proc; 0 where that is unavailable.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Something like a thermocouple input: a slow drift, mains ripple, noise.
float Sample(long i) {
    return 23.0f + 5.0f * std::sin(i * 1e-4f) + 0.3f * std::sin(i * 0.314f) +
           0.05f * static_cast<float>((i * 2654435761u) % 1000) / 1000.0f;
}

struct FrameTimes {
    double mean, median, p99, max;
};

FrameTimes Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    return {sum / ms.size(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

// Eight curves, a point each every 100 ms, drawn whole and zoomed.
void TrendBench(long points, int frames, const char* png) {
    constexpr int kCurves = 8;
    constexpr int64_t kPeriodMs = 100;
    std::vector<std::unique_ptr<tarvo::TrendSeries>> series;
    std::vector<tarvo::TrendCurve> curves;
    const QColor colours[kCurves] = {Qt::red,      Qt::blue,       Qt::darkGreen, Qt::magenta,
                                     Qt::darkCyan, Qt::darkYellow, Qt::black,     Qt::gray};
    for (int c = 0; c < kCurves; ++c) {
        series.push_back(std::make_unique<tarvo::TrendSeries>());
        curves.push_back(
            {QStringLiteral("通道%1").arg(c + 1), colours[c], series.back().get(), true});
    }
    const long rssBefore = ResidentBytes();
    auto t0 = Clock::now();
    for (long i = 0; i < points; ++i)
        for (int c = 0; c < kCurves; ++c)
            series[c]->Append(i * kPeriodMs, Sample(i + c * 7919) + 3.0f * c);
    const double fillMs = Ms(Clock::now() - t0);
    const long rssAfter = ResidentBytes();

    tarvo::TrendPlot plot;
    plot.resize(1280, 720);
    plot.SetCurves(curves);
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);  // warm-up
    long next = points;
    auto run = [&](const char* what) {
        std::vector<double> frameMs;
        for (int f = 0; f < frames; ++f) {
            t0 = Clock::now();
            for (int c = 0; c < kCurves; ++c)
                series[c]->Append(next * kPeriodMs, Sample(next + c * 7919) + 3.0f * c);
            ++next;
            plot.DataAppended();
            plot.render(&image);
            frameMs.push_back(Ms(Clock::now() - t0));
        }
        const FrameTimes t = Summarise(frameMs);
        std::printf(
            "trend append 8 + repaint 1280x720, %s (%d frames): mean %.3f ms, median %.3f ms, "
            "p99 %.3f ms, max %.3f ms (goal p99 < 16 ms)\n",
            what, frames, t.mean, t.median, t.p99, t.max);
    };
    run("all points");
    // A zoomed view: an hour in the middle, values fitted to it.
    const double mid = points / 2.0 * kPeriodMs;
    plot.ZoomTime(mid, mid + 3600.0 * 1000.0);
    run("one hour zoomed");
    plot.ResetView();

    size_t bytes = 0;
    int64_t count = 0;
    for (const auto& s : series) {
        bytes += s->MemoryBytes();
        count += s->Count();
    }
    std::printf("trend points            %d curves x %lld = %lld\n", kCurves,
                static_cast<long long>(series[0]->Count()), static_cast<long long>(count));
    std::printf("trend bulk append       %.1f ns/point\n",
                fillMs * 1e6 / (double(points) * kCurves));
    std::printf("trend memory            %zu bytes, %.2f bytes/point, time and value (goal <= 8)\n",
                bytes, double(bytes) / double(count));
    std::printf("process RSS growth      %.1f MB while filling the trend\n",
                (rssAfter - rssBefore) / 1048576.0);
    if (png) image.save(QString::fromLocal8Bit(png));
}

}  // namespace

int main(int argc, char** argv) {
    const long points = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TrendBench(points, frames, argc > 3 ? argv[3] : nullptr);
    return 0;
}
