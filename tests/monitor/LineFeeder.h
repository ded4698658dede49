#pragma once
// Puts a line's bytes where a monitor listens: into the far end of a pty
// (what the monitor's port reads) or a TCP connection (a gateway's), cut
// into pieces of 1 to 64 bytes with gaps between them, pieces ending in the
// middle of frames. On a pty each frame is first passed through what a UART
// at the monitor's settings would receive of it (UartReceiver.h), read from
// the pty as the simulated module does. Every byte the monitor sent back
// would be counted at this end.

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ReplayLine.h"
#include "serial/SerialPort.h"

namespace tarvo::test {

struct FeedOptions {
    size_t minPiece = 1;
    size_t maxPiece = 64;
    int minGapMicros = 0;
    int maxGapMicros = 20000;
    uint32_t seed = 7;
    // Each frame after its own silence on the line (ReplayFrame::gapMicros),
    // cut into pieces that follow each other at once.
    bool paced = false;
};

class LineFeeder {
  public:
    // `fd`: the far end (a pty's master side or a connected socket), not
    // owned. `line`: the format the line's bytes travel at.
    LineFeeder(int fd, const SerialSettings& line, bool pty) : fd_(fd), line_(line), pty_(pty) {}

    // Every frame of `replay`, as one stream cut into pieces.
    void Stream(const ReplayLine& replay, const FeedOptions& options);
    // One frame, whole, as a receiver at the monitor's settings gets it now.
    void Frame(const std::vector<uint8_t>& bytes);

    // Bytes that came back from the monitor's side so far.
    long BytesBack();

  private:
    std::vector<uint8_t> AsReceived(const std::vector<uint8_t>& bytes) const;
    void Put(const uint8_t* bytes, size_t length);

    int fd_;
    SerialSettings line_;
    bool pty_;
    long back_ = 0;
};

// The pty's settings as the monitor set them (the pty's master side reads
// the slave's).
SerialSettings FarEndSettings(int ptyMasterFd);

// A line polled every `periodMicros`: a request to a module and its reply,
// fed until stopped, each frame as the monitor's settings receive it.
class PollingLine {
  public:
    PollingLine(int ptyMasterFd, const SerialSettings& line, int periodMicros);
    ~PollingLine();
    long BytesBack() { return feeder_.BytesBack(); }

  private:
    LineFeeder feeder_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tarvo::test
