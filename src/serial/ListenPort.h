#pragma once
// The port a line monitor listens on, a line another master drives: it
// reads, and it has no way to write. Nothing the monitor does can put a byte
// on the line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "SerialPort.h"

namespace tarvo {

class IListenPort {
  public:
    virtual ~IListenPort() = default;

    // Opens (exclusively, for reading only) and sets the line's format.
    // False with the operating system's reason in plain words.
    virtual bool Open(const SerialSettings& settings, std::string* error) = 0;
    virtual void Close() = 0;
    virtual bool Active() const = 0;
    // Sets another rate or parity on the open port and drops what came at
    // the earlier one. False with the reason when the driver refuses, or
    // when the line's format is not this port's to set (a gateway's).
    virtual bool Reconfigure(const SerialSettings& settings, std::string* error) = 0;
    virtual bool SetsLineFormat() const { return true; }
    // Waits up to `timeoutMs` for bytes and takes what is there: the count,
    // 0 when nothing came, negative when the port or the link is gone.
    virtual int Read(uint8_t* buffer, size_t length, int timeoutMs) = 0;
};

}  // namespace tarvo
