#pragma once
// TMODBUS: the RTU frame engine (build request, check and interpret the
// reply, CRC, byte order) plus opening the port and the timing primitives.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../serial/SerialPort.h"
#include "MasterSinks.h"
#include "WakeSignal.h"

namespace tarvo {

// Millisecond tick and high-resolution time, injectable for tests.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual uint32_t TickMs() = 0;    // wrapping millisecond tick
    virtual double NowSeconds() = 0;  // high-resolution monotonic time
    // Lets the calling thread sleep; a test clock advances its time instead.
    virtual void Sleep(double seconds);
    // The same, ended early by `wake`; a test clock sleeps as above.
    virtual void SleepUnlessWoken(double seconds, WakeSignal& /*wake*/) { Sleep(seconds); }
};

uint16_t ModbusCrc16(uint16_t initial, const uint8_t* data, size_t length);
void SwapBytes32(void* data, uint16_t n);
void SwapBytes16(void* data, uint16_t n);

// Engine states.
enum : int32_t {
    kStateIdle = 0,
    kStateInterpreting = 1,
    kStateInterpreted = 3,
    kStateRequestBuilt = 5,
    kStateAwaitingReply = 6,
};

// Result codes of a transaction. Modbus exception codes share this space.
enum : int32_t {
    kResultOk = 0,
    kResultUnsupported = 1,
    kResultAborted = 4,  // the closing window's abort flag
    kResultWrongFunction = 11,
    kResultWrongSlave = 12,
    kResultBadLength = 13,
    kResultBadFormat = 14,
    kResultCrc = 15,
    kResultTimeout = 16,
    kResultInProgress = 100,
    // The port is not open, or closed while the transaction waited: a
    // gateway ended its connection.
    kResultPortClosed = 200,
    // The user cancelled the operation (CancelForeground) before the request
    // went out. Above 255, so no exception code a module sends can ever read
    // as a cancel.
    kResultCancelled = 256,
    // Cancelled after the request went out, before its answer: the module
    // may have acted on it (a write may have taken effect).
    kResultCancelledUnanswered = 257,
    // A gateway's exceptions 0x0A (no path to the module: it cannot forward
    // the request) and 0x0B (the module behind it did not answer). Results of
    // their own, since 10 and 11 are the engine's own codes too (11: the
    // reply is of another function).
    kResultGatewayNoPath = 258,
    kResultGatewayNoAnswer = 259,
};

// Modbus exception codes a gateway sends for the module behind it.
constexpr int32_t kExceptionGatewayPath = 0x0A;
constexpr int32_t kExceptionGatewayTarget = 0x0B;

// The gateway answered for a module it could not reach.
constexpr bool IsGatewayResult(int32_t result) {
    return result == kResultGatewayNoPath || result == kResultGatewayNoAnswer;
}

// The result of an exception reply carrying `code` (a gateway's codes have
// results of their own; a code of 0 is a malformed reply).
int32_t ExceptionResult(int32_t code);

constexpr bool IsCancelResult(int32_t result) {
    return result == kResultCancelled || result == kResultCancelledUnanswered;
}

constexpr int32_t kRoleMaster = 3;

class TMODBUS {
  public:
    TMODBUS(ISerialPort* port, uint16_t rxCapacity, uint16_t txCapacity, IClock* clock = nullptr);
    virtual ~TMODBUS();
    TMODBUS(const TMODBUS&) = delete;
    TMODBUS& operator=(const TMODBUS&) = delete;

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
    // As OpenPort, for a device path given directly (the command line takes
    // /dev/serial/by-id/... paths that have no port number).
    int32_t OpenDevice(const std::string& device, uint32_t baudRate, uint16_t delayBeforeSendMs,
                       uint8_t byteSize, uint8_t stopBits, uint8_t parity);
    // The operating system's reason for the last failed OpenPort, in plain words.
    const std::string& LastPortError() const;
    // The device opened last ("/dev/ttyUSB0", a gateway's "tcp://HOST:PORT").
    const std::string& Device() const { return device_; }
    // Whether the port is open now; the settings and the delay before send it
    // was last opened with (an empty device before the first opening), so
    // that whoever moves the port to another line can put it back.
    bool PortOpen() const { return port_->Active(); }
    const SerialSettings& OpenedSettings() const { return opened_; }
    uint16_t OpenedDelayMs() const { return openedDelayMs_; }
    // Closes the port: false when it could not be closed.
    bool ClosePort() { return port_->Close(); }
    void DelayMs(int32_t ms);
    void SetTimeout(uint16_t ms);

    // Starts an exchange: state idle, the slave the next request goes to
    // (0 = broadcast) and the object on whose behalf it runs.
    void PrepareExchange(uint8_t targetAddress, ICaller* caller);
    // The request buffer; write data goes from offset 7 before BuildRequest.
    uint8_t* TxFrameData() { return txFrame_.data(); }

    // Read access for tests and diagnostics.
    int32_t Role() const { return role_; }
    int32_t State() const { return state_; }
    int32_t Result() const { return result_; }
    int32_t Timeout() const { return timeoutMs_; }
    uint8_t RequestLength() const { return requestLength_; }
    uint8_t ExpectedLength() const { return expectedLength_; }
    uint8_t Received() const { return received_; }
    uint8_t TargetAddress() const { return targetAddress_; }
    uint8_t RequestAddress() const { return requestAddress_; }
    int32_t RequestFunction() const { return requestFunction_; }
    uint16_t StartRegister() const { return startRegister_; }
    uint16_t RegisterCount() const { return registerCount_; }
    uint8_t ReplyByteCount() const { return replyByteCount_; }
    const uint8_t* ReplyData() const { return replyData_; }
    int32_t ExceptionCode() const { return exceptionCode_; }
    uint8_t InterFrameGapMs() const { return interFrameGapMs_; }
    const uint8_t* TxFrame() const { return txFrame_.data(); }
    const uint8_t* RxFrame() const { return rxFrame_.data(); }
    const uint8_t* RawRx() const { return rawRx_.data(); }
    uint16_t RxCapacity() const { return rxCapacity_; }
    uint16_t TxCapacity() const { return txCapacity_; }

  protected:
    // Called right after the port was opened, before its buffers are
    // cleared: whatever is waiting is no answer to anything of ours.
    virtual void DiscardInputOnOpen() {}
    // Asked while a network link's connection is being made: true ends it.
    virtual bool OpeningStopped() const { return false; }
    // Called when the port was closed to be opened again.
    virtual void PortClosedForReopen() {}

    std::unique_ptr<IClock> ownClock_;  // when none was injected
    IClock* clock_;
    int64_t counterFrequency_;  // counts per second of the high-resolution time
    double secondsPerCount_;
    ISerialPort* port_;  // not owned
    int32_t role_ = 0;
    uint8_t requestLength_ = 0;
    uint8_t sending_ = 0;
    uint8_t received_ = 0;
    uint16_t txCapacity_;
    uint16_t rxCapacity_;
    std::vector<uint8_t> rxFrame_;
    std::vector<uint8_t> txFrame_;
    std::vector<uint8_t> rawRx_;  // bytes exactly as read, for the log
    uint8_t requestAddress_ = 0;
    int32_t requestFunction_ = 0;
    uint16_t startRegister_ = 0;
    uint16_t registerCount_ = 0;
    uint8_t replyByteCount_ = 0;
    uint8_t* replyData_ = nullptr;  // into rxFrame_
    int32_t exceptionCode_ = 0;
    std::atomic<int32_t> timeoutMs_{1000};  // set by the GUI thread, read by both
    int32_t result_ = kResultOk;
    int32_t state_ = kStateIdle;
    uint8_t expectedLength_ = 0;
    uint8_t targetAddress_ = 0;
    ICaller* caller_ = nullptr;
    RequestLimits limits_;  // the caller's, for the transaction under way
    // The time-out and the re-sends the transaction under way runs with.
    int32_t TimeoutNow() const {
        return limits_.timeoutMs > 0 ? limits_.timeoutMs : timeoutMs_.load();
    }
    // Silent interval kept before each request, milliseconds: 3.5 character
    // times + 1 ms, at least the delay-before-send setting.
    uint8_t interFrameGapMs_ = 0;
    // One character's time on the serial line, seconds; 0 on a link that
    // delimits its frames (the frame comes whole).
    double characterSeconds_ = 0;
    std::string lastPortError_;
    std::string device_;
    SerialSettings opened_;
    uint16_t openedDelayMs_ = 0;

  private:
    int32_t CloseForReopen();
    bool ExpectedReplyLength(int32_t function, uint16_t count, int32_t* length) const;
    int32_t RequestBodyLength(int32_t function, uint16_t count) const;
    void WriteRequestBody(int32_t function, uint16_t start, uint16_t count);
    int32_t ParseRead(int32_t function);
    int32_t ParseEcho();
};

}  // namespace tarvo
