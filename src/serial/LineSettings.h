#pragma once
// Line settings of an open tty through termios2, so that any bit rate (336000,
// 500000) can be set exactly rather than only the fixed Bxxx rates.

#include <string>

#include "SerialPort.h"

namespace tarvo {

// Raw 8-bit mode without flow control, the given rate, parity and stop bits.
// Returns false with the reason in `error` when the driver refuses a setting.
bool ApplyLineSettings(int fd, const SerialSettings& settings, std::string* error);

// Reads back what a tty is set to: rate (output speed), character size, stop
// bits (two for CSTOPB) and parity, in the codes of SerialSettings. Parity
// counts as on when PARENB or input parity checking (INPCK) is set: the
// other end of a pseudo-terminal sees the slave's settings, but the kernel
// clears PARENB there, and INPCK, which ApplyLineSettings sets with parity,
// is what survives. False when the settings cannot be read.
bool ReadLineSettings(int fd, SerialSettings* settings);

// Asks the driver to hand received bytes over at once: a USB converter otherwise
// holds them for its latency timer (16 ms by default). Best effort.
void RequestLowLatency(int fd);

// True for the slave side of a pseudo-terminal (the simulated module, socat).
bool IsPseudoTerminal(int fd);

}  // namespace tarvo
