#pragma once
// A line of the project's own for the monitor's tests and benchmark: a
// master polling several modules with every function the monitor knows
// (3, 4, 6, 16, 102, 103, broadcasts), exceptions, requests nobody
// answers, damaged replies, replies to no request, turnaround glitches and
// noise between exchanges. Generated from a seed, with the truth of every
// frame, and scored against what a monitor made of it.

#include <cstdint>
#include <vector>

#include "modbus/TransactionRecord.h"

namespace tarvo::test {

enum class ReplayKind { Request, Reply, DamagedReply, Noise };

struct ReplayFrame {
    std::vector<uint8_t> bytes;
    ReplayKind kind = ReplayKind::Noise;
    int exchange = -1;  // the exchange a request or its reply belongs to
    int gapMicros = 0;  // the line's silence before it
};

struct ReplayLine {
    std::vector<ReplayFrame> frames;  // in line order
    int exchanges = 0;
};

struct ReplayOptions {
    uint32_t seed = 1;
    int exchanges = 5000;
};

ReplayLine MakeReplayLine(const ReplayOptions& options);
// Every byte of the line, in order.
std::vector<uint8_t> LineBytes(const ReplayLine& line);
// Frames (requests and replies, damaged ones not counted).
int WholeFrames(const ReplayLine& line);

// An entry of the monitor's record with its frames.
struct HeardRecord {
    TransactionRecord record;
    std::vector<uint8_t> request, reply;
};

struct ReplayScore {
    int frames = 0;     // whole frames on the line
    int recovered = 0;  // of those, found
    int falseFrames = 0;
    int pairs = 0;  // requests with their whole reply on the line
    int pairsMatched = 0;
    int wrong = 0;                               // frames paired with a frame of another exchange
    int unanswered = 0, unasked = 0, noise = 0;  // entries the monitor wrote
    double RecoveredPercent() const { return frames ? 100.0 * recovered / frames : 0; }
};

ReplayScore ScoreReplay(const ReplayLine& line, const std::vector<HeardRecord>& heard);

}  // namespace tarvo::test
