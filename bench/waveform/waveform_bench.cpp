// Prints how long appending one point and repainting takes with a million
// points in the series (the goal is one 60 Hz frame, 16 ms), and the bytes a
// point costs (goal: under 24). Run: waveform_bench [points] [frames] [last.png]
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "ui/toolkit/WaveformPlot.h"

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

}  // namespace

int main(int argc, char** argv) {
    const long points = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    tarvo::WaveformPlot plot;
    plot.resize(617, 419);
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);

    const long rssBefore = ResidentBytes();
    auto t0 = Clock::now();
    for (long i = 0; i < points; ++i) plot.Append(Sample(i));
    const double fillMs = Ms(Clock::now() - t0);
    const long rssAfter = ResidentBytes();

    plot.render(&image);  // warm-up: fonts, glyph cache
    std::vector<double> frameMs;
    for (int f = 0; f < frames; ++f) {
        t0 = Clock::now();
        plot.Append(Sample(points + f));
        plot.render(&image);
        frameMs.push_back(Ms(Clock::now() - t0));
    }
    std::sort(frameMs.begin(), frameMs.end());
    double sum = 0;
    for (double ms : frameMs) sum += ms;

    const double bytesPerPoint = static_cast<double>(plot.MemoryBytes()) / plot.Count();
    std::printf("points                  %lld\n", static_cast<long long>(plot.Count()));
    std::printf("bulk append             %.1f ns/point\n", fillMs * 1e6 / points);
    std::printf(
        "append + repaint 617x419 (%d frames): mean %.3f ms, median %.3f ms, "
        "p99 %.3f ms, max %.3f ms (goal < 16 ms)\n",
        frames, sum / frames, frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 99 / 100],
        frameMs.back());
    std::printf("series memory           %zu bytes, %.2f bytes/point (goal < 24)\n",
                plot.MemoryBytes(), bytesPerPoint);
    std::printf("process RSS growth      %.1f MB while filling\n",
                (rssAfter - rssBefore) / 1048576.0);
    if (argc > 3) image.save(QString::fromLocal8Bit(argv[3]));  // to look at the last frame
    return 0;
}
