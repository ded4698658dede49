// Figures of the line monitor, printed:
//  - frames recovered, pairs matched and frames wrongly paired on the
//    project's replayed line (a master, five slaves, every function,
//    exceptions, silences, damaged replies, noise), fed to the frame finder
//    in pieces of 1 to 64 bytes, for several seeds;
//  - false frames in random bytes, per MiB, and the finder's speed;
//  - the time to find each of the 8 rates and 3 parities of a line polled
//    every 100 ms, over a pty whose far end delivers what a UART at the
//    monitor's settings would receive.
// Usage: monitor_bench [seeds=5] [MiB=16] [--no-search]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "modbus/PtyPair.h"
#include "module/LineMaster.h"
#include "monitor/HeardLine.h"
#include "monitor/LineFeeder.h"
#include "monitor/LineMonitor.h"
#include "monitor/MonitorRun.h"
#include "monitor/ReplayLine.h"

namespace {

using namespace tarvo;
using namespace tarvo::test;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The finder and the pairing over `bytes` cut into random pieces, as the
// monitor's thread runs them; the entries as the record would hold them.
std::vector<HeardRecord> Hear(const std::vector<uint8_t>& bytes, uint32_t seed) {
    std::vector<HeardRecord> heard;
    HeardLine line([&](HeardEntry&& e) {
        e.record.requestLength = static_cast<uint16_t>(e.request.size());
        e.record.replyLength = static_cast<uint16_t>(e.reply.size());
        heard.push_back(HeardRecord{e.record, std::move(e.request), std::move(e.reply)});
    });
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> piece(1, 64);
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min(piece(rng), bytes.size() - at);
        line.Feed(bytes.data() + at, n, static_cast<int64_t>(at));
        at += n;
    }
    line.Finish();
    return heard;
}

void Recovery(int seeds) {
    std::printf("replayed line, pieces of 1-64 bytes (finder and pairing in-process):\n");
    long frames = 0, recovered = 0, pairs = 0, matched = 0, wrong = 0, falseFrames = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const ReplayLine line = MakeReplayLine({static_cast<uint32_t>(seed), 20000});
        const ReplayScore s = ScoreReplay(line, Hear(LineBytes(line), 100 + seed));
        std::printf(
            "  seed %2d: %6d frames, %6d recovered (%.3f %%), pairs %d/%d matched, "
            "%d wrongly paired, %d false, %d unanswered, %d unasked, %d noise runs\n",
            seed, s.frames, s.recovered, s.RecoveredPercent(), s.pairsMatched, s.pairs, s.wrong,
            s.falseFrames, s.unanswered, s.unasked, s.noise);
        frames += s.frames;
        recovered += s.recovered;
        pairs += s.pairs;
        matched += s.pairsMatched;
        wrong += s.wrong;
        falseFrames += s.falseFrames;
    }
    std::printf(
        "  all: %ld frames, %.4f %% recovered, %ld of %ld pairs matched, %ld wrongly "
        "paired, %ld false frames\n",
        frames, 100.0 * recovered / frames, matched, pairs, wrong, falseFrames);
}

void RandomBytes(int mebibytes) {
    std::mt19937 rng(424242);
    std::vector<uint8_t> bytes(size_t(mebibytes) << 20);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    const auto started = Clock::now();
    const std::vector<HeardRecord> heard = Hear(bytes, 9);
    const double seconds = Seconds(started);
    // The time given to the finder is the byte's place: each MiB counted.
    std::vector<int> perMiB(static_cast<size_t>(mebibytes) + 1, 0);
    long frames = 0;
    for (const HeardRecord& h : heard) {
        const int n = (h.request.empty() ? 0 : 1) +
                      (h.record.heard != HeardAs::Noise && !h.reply.empty() ? 1 : 0);
        frames += n;
        perMiB[static_cast<size_t>(h.record.monoMicros >> 20)] += n;
    }
    std::printf(
        "random bytes: %d MiB, %ld false frames (%.2f per MiB, at most %d in one MiB), "
        "finder and pairing %.1f MiB/s\n",
        mebibytes, frames, double(frames) / mebibytes,
        *std::max_element(perMiB.begin(), perMiB.end()), mebibytes / seconds);
}

void Search() {
    std::printf(
        "finding the line's rate and parity, polled every 100 ms (the guess: 19200 8E1):\n");
    double worst = 0;
    for (uint32_t rate : kLineRates) {
        for (Parity parity : {Parity::None, Parity::Even, Parity::Odd}) {
            PtyPair pty;
            LineMonitor monitor(1024);
            BusLine line;
            line.port = pty.SlavePath();
            monitor.Start(line, true, 60000000);
            WaitFor([&] { return monitor.Status().state != MonitorState::Opening; }, 5000);
            LineFormat truth;
            truth.baudRate = rate;
            truth.parity = parity;
            PollingLine polling(pty.MasterFd(), LineSerialSettings(truth, ""), 100000);
            WaitSettled(monitor, 60000);
            const MonitorStatus s = monitor.Status();
            const bool right = s.state == MonitorState::Listening && s.format == truth;
            std::printf("  %-10s found %-10s in %5.2f s after %2d settings%s\n",
                        LineFormatText(truth).c_str(), LineFormatText(s.format).c_str(),
                        s.search.seconds, s.search.tried, right ? "" : "  WRONG");
            worst = std::max(worst, s.search.seconds);
            monitor.Stop();
        }
    }
    std::printf("  longest: %.2f s\n", worst);
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int mebibytes = argc > 2 ? std::atoi(argv[2]) : 16;
    const bool search = !(argc > 3 && std::strcmp(argv[3], "--no-search") == 0);
    Recovery(seeds);
    RandomBytes(mebibytes);
    if (search) Search();
    return 0;
}
