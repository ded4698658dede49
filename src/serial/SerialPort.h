#pragma once
// The serial port as the Modbus master needs it: exactly the operations the
// master relies on, so the protocol can run over a real tty or a scripted fake.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// Port settings in the codes of the settings page (parity: 0 none, 1 odd,
// 2 even; stop bits: 0 one, 1 one and a half, 2 two).
struct SerialSettings {
    std::string device;  // e.g. "/dev/ttyUSB0"
    uint32_t baudRate = 19200;
    uint8_t byteSize = 8;
    uint8_t stopBitsCode = 0;
    uint8_t parityCode = 0;
    // How long opening may take, ms (0: the port's own bound), and what ends
    // it early: a network link's connection is made within them, a tty opens
    // at once and ignores both.
    int openTimeoutMs = 0;
    std::function<bool()> openCancelled;
};

// Bits one character takes on the line: start bit, data bits, parity bit and
// stop bits (1.5 counts as two, as termios sends it).
inline int CharacterBits(const SerialSettings& s) {
    return 1 + s.byteSize + (s.parityCode != 0 ? 1 : 0) + (s.stopBitsCode != 0 ? 2 : 1);
}

class ISerialPort {
  public:
    virtual ~ISerialPort() = default;

    // Opens (exclusively) and configures the port. Returns true on success; on
    // failure `error` gets the operating system's reason in plain words.
    virtual bool Open(const SerialSettings& settings, std::string* error) = 0;
    // Closes the port. Returns false when the port could not be closed.
    virtual bool Close() = 0;
    virtual bool Active() const = 0;

    // Discards everything waiting in both directions.
    virtual void ClearDeviceBuffers() = 0;
    // Discards received bytes not yet read.
    virtual void ClearDeviceInput() = 0;
    // Queues as many bytes as the driver takes without blocking; returns
    // before they have left. Returns the number accepted (fewer than `length`
    // when the output buffer is full), negative on error.
    virtual int SendData(const uint8_t* data, size_t length) = 0;
    // Bytes still waiting to be transmitted; 0 when all have left.
    virtual int NotYetSend() = 0;
    // Received bytes that can be read now (0 also when the query fails).
    virtual int ReadyForRead() = 0;
    // Copies up to `length` received bytes; returns the count, negative on error.
    virtual int Read(uint8_t* buffer, size_t length) = 0;
    // True when the modem input line DSR is asserted (false where unsupported).
    virtual bool Dsr() = 0;

    // Blocks until at least one byte can be read, or until `timeoutMs` has
    // passed. Lets the master wait without spinning a core. Returns true when
    // bytes are ready.
    virtual bool WaitReadable(int timeoutMs) = 0;
    // Blocks until the output queue has drained or `timeoutMs` has passed.
    // Returns true when everything has left.
    virtual bool WaitSent(int timeoutMs) = 0;

    // What the port itself threw away as no answer to the request under way
    // (a Modbus TCP reply carrying another transaction id), for the log: the
    // next piece (a frame) each call, up to `length` bytes of it; the count,
    // 0 when none is left.
    virtual int ReadDiscarded(uint8_t* /*buffer*/, size_t /*length*/) { return 0; }
    // True for a link that carries each frame whole in a header of its own
    // (Modbus TCP): no silence between frames is needed to delimit them.
    virtual bool DelimitsFrames() const { return false; }
    // True for a link that may deliver a reply after any wait (RTU frames
    // over TCP: the network or the gateway's buffers may hold it back): no
    // silence proves the reply to an unanswered request will not come.
    virtual bool HoldsLateReplies() const { return false; }
    // Makes the link anew to the same place (a new connection), so that
    // nothing sent before can arrive on it. False, the port closed, when
    // that failed.
    virtual bool Renew() { return false; }
    // A link that wraps each frame (Modbus TCP): the frame that carried the
    // request sent last (`request`), or the reply handed on last, as it
    // went on the wire, for the log. Empty where frames go as they are, and
    // for a reply that has not come.
    virtual const std::vector<uint8_t>& WireFrame(bool /*request*/) const {
        static const std::vector<uint8_t> kNone;
        return kNone;
    }
};

}  // namespace tarvo
