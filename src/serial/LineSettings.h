#pragma once
// Line settings of an open tty through termios2, so that any bit rate (336000,
// 500000) can be set exactly rather than only the fixed Bxxx rates.

#include <string>

#include "SerialPort.h"

namespace tarvo {

// Raw 8-bit mode without flow control, the given rate, parity and stop bits.
// Returns false with the reason in `error` when the driver refuses a setting.
bool ApplyLineSettings(int fd, const SerialSettings& settings, std::string* error);

// Asks the driver to hand received bytes over at once: a USB converter otherwise
// holds them for its latency timer (16 ms by default). Best effort.
void RequestLowLatency(int fd);

// True for the slave side of a pseudo-terminal (the simulated module, socat).
bool IsPseudoTerminal(int fd);

}  // namespace tarvo
