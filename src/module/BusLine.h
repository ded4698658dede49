#pragma once
// The line modules are reached on, apart from the modules on it: which port,
// how characters go on the wire (rate, data bits, parity, stop bits) and how
// the master talks on it (time-out, retries, delay before send, bus-idle
// wait). A module's address is the module's (BusModule.h): one line carries
// up to 247 of them. One type for the window, the command line, the scans,
// configuration files, the report and recordings. The port is a name as the
// user gave it ("COM100" or a device path), not a number. A line may also
// reach its modules through an Ethernet gateway (the link kind): then host
// and TCP port name the gateway, and the format's rate is that of the
// gateway's serial line.

#include <array>
#include <cstdint>
#include <string>

#include "module/Parity.h"

namespace tarvo {

// The module's factory settings (what it uses after a power-on with K1 held):
// 19200 bit/s, 8 data bits, even parity, one stop bit, address 1.
constexpr uint32_t kFactoryBaudRate = 19200;
constexpr Parity kFactoryParity = Parity::Even;
constexpr uint8_t kFactoryAddress = 1;
// The tool's own defaults, those of the settings page.
constexpr uint16_t kDefaultTimeoutMs = 1000;
constexpr uint8_t kDefaultRetries = 5;
constexpr uint16_t kDefaultDelayBeforeSendMs = 1;

// Bits per second, in the order of the settings page's rate list.
inline constexpr std::array<uint32_t, 8> kLineRates = {9600,   19200,  38400,  57600,
                                                       115200, 230400, 336000, 500000};

// How the module is reached: a serial port, RTU frames over a TCP connection
// to a transparent gateway, or Modbus TCP to a gateway that maps the unit id
// to the slave address.
enum class LinkKind : uint8_t { Serial, RtuTcp, ModbusTcp };

// Modbus TCP's registered port.
constexpr uint16_t kDefaultModbusTcpPort = 502;

// How characters go on the wire, "19200 8E1".
struct LineFormat {
    uint32_t baudRate = kFactoryBaudRate;
    Parity parity = kFactoryParity;
    uint8_t stopBits = 1;  // 1 or 2
    uint8_t dataBits = 8;
    friend bool operator==(const LineFormat&, const LineFormat&) = default;
};

struct BusLine {
    std::string port;  // a serial link's "COM100" or device path
    LineFormat format;
    uint16_t timeoutMs = kDefaultTimeoutMs;
    uint8_t retries = kDefaultRetries;
    uint16_t delayBeforeSendMs = kDefaultDelayBeforeSendMs;
    bool busIdleWait = false;  // wait for a quiet bus before each request
    LinkKind link = LinkKind::Serial;
    std::string host{};  // a network link's gateway: a name or an address
    uint16_t tcpPort = kDefaultModbusTcpPort;
    friend bool operator==(const BusLine&, const BusLine&) = default;
};

// The place of `rate` in the rate list; -1 when the list lacks it.
int RateListIndex(uint32_t rate);
// The rate at `index` of the list; the factory rate for an index outside it.
uint32_t RateOfListIndex(int index);

// The serial port's stop-bit code (SerialSettings::stopBitsCode): 0 one, 2 two.
constexpr uint8_t StopBitsPortCode(uint8_t stopBits) {
    return stopBits == 2 ? 2 : 0;
}

// "COM5" for port number 5, as the settings page numbers ports.
std::string ComPortName(int number);
// Whether `port` is a "COMn" name (any case); `number` gets n (0 when it
// does not fit an int).
bool IsComPortName(const std::string& port, int* number);

// "19200 8E1".
std::string LineFormatText(const LineFormat& format);
// "COM100 19200 8E1", as the connection strip shows it; a network link's
// "tcp://192.0.2.10:4001 RTU 19200" or "tcp://192.0.2.10:502 Modbus TCP".
std::string LineText(const BusLine& line);

constexpr bool IsNetworkLink(const BusLine& line) {
    return line.link != LinkKind::Serial;
}
// What names the link in files, recordings and messages: the port of a
// serial link, "tcp://HOST:PORT" (RTU over TCP) or "modbus-tcp://HOST:PORT".
std::string LinkName(const BusLine& line);
// Back from a link name: the kind, host and TCP port of a network link's,
// the port of anything else.
void SetLinkName(const std::string& name, BusLine* line);
// "rtu-tcp", "modbus-tcp", "serial": the command line's JSON.
const char* LinkKindWord(LinkKind kind);

}  // namespace tarvo
