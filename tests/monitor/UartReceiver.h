#pragma once
// What a UART receives of bytes sent back to back on a line, when it is set
// to another rate, parity or number of stop bits than the line: the line's
// levels bit by bit, sampled in the middle of each bit at the receiver's
// rate from each falling edge on. A byte whose parity or stop bit is wrong
// reads as 0 where the receiver checks parity (INPCK, as the tool sets it
// with parity) and as sampled where it does not, as Linux hands them over.
//
// On a pty a wrong rate garbles nothing by itself; a test feeder delivers
// through this what a real port at the monitor's settings would read.

#include <cstdint>
#include <vector>

#include "serial/SerialPort.h"

namespace tarvo::test {

std::vector<uint8_t> ReceiveAs(const std::vector<uint8_t>& sent, const SerialSettings& line,
                               const SerialSettings& receiver);

// Whether a receiver at `receiver` reads a line at `line` as sent.
bool SameFormat(const SerialSettings& line, const SerialSettings& receiver);

}  // namespace tarvo::test
