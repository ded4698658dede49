// The engine's serial-line side: opening the port, the delay and the time-out.
#include <algorithm>
#include <cmath>

#include "Modbus.h"
#include "serial/PortNames.h"

namespace tarvo {
namespace {

constexpr int kCloseAttempts = 10;  // the 11th attempt gives up
constexpr int kCloseWaitMs = 50;

bool SettingsPossible(uint32_t baudRate, uint8_t byteSize, uint8_t stopBits, uint8_t parity) {
    return baudRate > 0 && byteSize >= 5 && byteSize <= 8 && stopBits <= 2 && parity <= 4;
}

// 3.5 character times + 1 ms, a character counted as byte size + stop-bits
// code + 2 bits: 4 ms at 9600 bit/s, 2 ms at 19200, 1 ms from 38400 up.
uint8_t InterFrameGap(uint32_t baudRate, uint8_t byteSize, uint8_t stopBits, uint16_t delayMs) {
    const double gap = (byteSize + stopBits + 2) * 3500.0 / baudRate + 1;
    const int ms = std::max(static_cast<int>(gap), static_cast<int>(delayMs));
    return static_cast<uint8_t>(std::min(ms, 255));
}

}  // namespace

int32_t TMODBUS::CloseForReopen() {
    int attempts = 0;
    do {
        ++attempts;
        if (!port_->Close()) {
            lastPortError_ = "The port could not be closed";
            return -1;
        }
        DelayMs(kCloseWaitMs);
        if (attempts > kCloseAttempts) {
            lastPortError_ = "The port stays open";
            return -3;
        }
    } while (port_->Active());
    PortClosedForReopen();
    return 1;
}

int32_t TMODBUS::OpenPort(uint8_t portNumber, uint32_t baudRate, uint16_t delayBeforeSendMs,
                          uint8_t byteSize, uint8_t stopBits, uint8_t parity) {
    return OpenDevice(PortDevicePath(portNumber), baudRate, delayBeforeSendMs, byteSize, stopBits,
                      parity);
}

int32_t TMODBUS::OpenDevice(const std::string& device, uint32_t baudRate,
                            uint16_t delayBeforeSendMs, uint8_t byteSize, uint8_t stopBits,
                            uint8_t parity) {
    lastPortError_.clear();
    if (port_->Active()) {
        const int32_t closed = CloseForReopen();
        if (closed < 0) return closed;
    }
    if (!SettingsPossible(baudRate, byteSize, stopBits, parity)) {
        lastPortError_ = "Invalid argument";
        return -1;
    }
    SerialSettings settings;
    settings.device = device;
    settings.baudRate = baudRate;
    settings.byteSize = byteSize;
    settings.stopBitsCode = stopBits;
    settings.parityCode = parity;
    // A gateway's connection is made within the time-out, and a cancel ends it.
    settings.openTimeoutMs = timeoutMs_.load();
    settings.openCancelled = [this] { return OpeningStopped(); };
    device_ = device;
    std::string error;
    if (!port_->Open(settings, &error)) {
        lastPortError_ = error.empty() ? "The port could not be opened" : error;
        return -2;
    }
    opened_ = settings;
    opened_.openCancelled = nullptr;  // bound to this master's stop, not the settings
    openedDelayMs_ = delayBeforeSendMs;
    // A link that delimits its frames itself needs only the delay before send.
    interFrameGapMs_ = port_->DelimitsFrames()
                           ? static_cast<uint8_t>(std::min<uint16_t>(delayBeforeSendMs, 255))
                           : InterFrameGap(baudRate, byteSize, stopBits, delayBeforeSendMs);
    characterSeconds_ = port_->DelimitsFrames() || baudRate == 0
                            ? 0.0
                            : CharacterBits(settings) / static_cast<double>(baudRate);
    DiscardInputOnOpen();
    port_->ClearDeviceBuffers();
    return 1;
}

const std::string& TMODBUS::LastPortError() const {
    return lastPortError_;
}

void TMODBUS::DelayMs(int32_t ms) {
    if (ms <= 0) return;
    const double target = clock_->NowSeconds() + ms / 1000.0;
    // Sleeping to the deadline keeps 10 ms and 50 ms exact to the scheduler's
    // wake-up latency (tens of microseconds) without holding a core.
    for (double now = clock_->NowSeconds(); now < target; now = clock_->NowSeconds())
        clock_->Sleep(target - now);
}

void TMODBUS::SetTimeout(uint16_t ms) {
    timeoutMs_ = ms;
}

}  // namespace tarvo
