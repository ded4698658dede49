#pragma once
// TMODBUS: the RTU frame engine (build request, check and interpret the
// reply, CRC, byte order) plus opening the port and the timing primitives.
// PUBLIC INTERFACE SKETCH: the spine work completes the fields and privates.

#include <cstdint>
#include <string>

#include "../serial/SerialPort.h"

namespace tarvo {

// Millisecond tick and high-resolution time, injectable for tests.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t TickMs() = 0;         // wrapping millisecond tick
    virtual double NowSeconds() = 0;       // high-resolution monotonic time
};

uint16_t ModbusCrc16(uint16_t initial, const uint8_t* data, size_t length);
void SwapBytes32(void* data, uint16_t n);
void SwapBytes16(void* data, uint16_t n);

class TMODBUS {
public:
    TMODBUS(ISerialPort* port, uint16_t rxCapacity, uint16_t txCapacity, IClock* clock = nullptr);
    virtual ~TMODBUS();

    virtual int32_t SendRequest() = 0;
    virtual int32_t ReceiveReply() = 0;

    void ResetReceive();
    int32_t BuildRequest(int32_t function, uint16_t start, uint16_t count);
    int32_t CheckFrame(int32_t length);
    int32_t ParseReply();

    // Port number as the settings page numbers ports (1 = COM1); the device
    // path is resolved through the serial layer's port naming.
    int32_t OpenPort(uint8_t portNumber, uint32_t baudRate, uint16_t delayBeforeSendMs,
                     uint8_t byteSize, uint8_t stopBits, uint8_t parity);
    // The operating system's reason for the last failed OpenPort, in plain words.
    const std::string& LastPortError() const;
    void DelayMs(int32_t ms);
    void SetTimeout(uint16_t ms);
};

}  // namespace tarvo
