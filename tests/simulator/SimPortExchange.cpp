/*
 * Opens a real serial port on the device, sends one burst and gathers the reply, either until a
 * quiet gap or for a fixed window. A port that fails to open counts as a test failure and gives an
 * empty Heard.
 */
#include "SimPortExchange.h"

#include <gtest/gtest.h>

#include <chrono>

#include "serial/PosixSerialPort.h"

namespace tarvo::test {

Heard ExchangeOnPort(const std::string& device, SerialSettings line,
                     const std::vector<uint8_t>& bytes, int quietMs, int listenMs) {
    using Clock = std::chrono::steady_clock;
    PosixSerialPort port;
    line.device = device;
    std::string error;
    Heard heard;
    if (!port.Open(line, &error)) {
        ADD_FAILURE() << error;
        return heard;
    }
    const auto start = Clock::now();
    port.SendData(bytes.data(), bytes.size());
    const auto end = start + std::chrono::milliseconds(listenMs);
    auto last = start;
    // With listenMs set, the loop runs to the deadline and waits 10 ms at a time; otherwise it
    // ends at the first gap of quietMs.
    while (listenMs > 0 ? Clock::now() < end : port.WaitReadable(quietMs)) {
        if (listenMs > 0 && !port.WaitReadable(10)) continue;
        uint8_t byte = 0;
        while (port.ReadyForRead() > 0 && port.Read(&byte, 1) == 1) heard.bytes.push_back(byte);
        last = Clock::now();
    }
    heard.seconds = std::chrono::duration<double>(last - start).count();
    return heard;
}

}  // namespace tarvo::test
