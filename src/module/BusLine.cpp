/*
 * Turns a bus line's settings into text and back: positions in the rate list, COM port names, the
 * line summary shown to the user, and link names that choose between a serial port and a network
 * gateway. Link names pass through the endpoint parser and formatter, so a name written by
 * LinkName reads back through SetLinkName.
 */
#include "BusLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "net/NetEndpoint.h"

namespace tarvo {

int RateListIndex(uint32_t rate) {
    // A rate missing from the list, such as 14400, gives -1 rather than the nearest listed rate.
    const auto found = std::find(kLineRates.begin(), kLineRates.end(), rate);
    return found == kLineRates.end() ? -1 : int(found - kLineRates.begin());
}

uint32_t RateOfListIndex(int index) {
    // An index such as -1 or 8 falls back to the factory rate, 19200, so a stored index that no
    // longer fits never gives a rate of zero.
    return index >= 0 && index < int(kLineRates.size()) ? kLineRates[size_t(index)]
                                                        : kFactoryBaudRate;
}

std::string ComPortName(int number) {
    return "COM" + std::to_string(number);
}

bool IsComPortName(const std::string& port, int* number) {
    constexpr char kPrefix[] = "COM";
    constexpr size_t kPrefixLength = sizeof kPrefix - 1;
    // "COM" alone or anything shorter is no COM name; at least one character must follow the
    // prefix.
    if (port.size() <= kPrefixLength) return false;
    for (size_t i = 0; i < kPrefixLength; ++i)
        if (std::toupper(static_cast<unsigned char>(port[i])) != kPrefix[i]) return false;
    const char* first = port.data() + kPrefixLength;
    const char* last = port.data() + port.size();
    // Only digits may follow the prefix, so "COM1a" and "COM-1" are rejected.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
    int n = 0;
    const auto [end, error] = std::from_chars(first, last, n);
    *number = error == std::errc() && end == last ? n : 0;
    return true;
}

std::string LineFormatText(const LineFormat& format) {
    // Baud rate, a space, then data bits, parity letter and stop bits run together.
    return std::to_string(format.baudRate) + ' ' + std::to_string(format.dataBits) +
           ParityLetter(format.parity) + std::to_string(format.stopBits);
}

std::string LineText(const BusLine& line) {
    const std::string where = "tcp://" + HostPortText(line.host, line.tcpPort);
    switch (line.link) {
        case LinkKind::RtuTcp:
            return where + " RTU " + std::to_string(line.format.baudRate);
        case LinkKind::ModbusTcp:
            return where + " Modbus TCP";
        case LinkKind::Serial:
            break;
    }
    // Serial links, and any link value not named above, end up here.
    return line.port + ' ' + LineFormatText(line.format);
}

std::string LinkName(const BusLine& line) {
    if (!IsNetworkLink(line)) return line.port;
    const NetFraming framing =
        line.link == LinkKind::ModbusTcp ? NetFraming::Mbap : NetFraming::Rtu;
    return EndpointDevice({framing, line.host, line.tcpPort});
}

void SetLinkName(const std::string& name, BusLine* line) {
    NetEndpoint endpoint;
    // A name that does not parse as an endpoint becomes a serial port; host and tcpPort keep their
    // old values.
    if (!ParseEndpointDevice(name, &endpoint)) {
        line->link = LinkKind::Serial;
        line->port = name;
        return;
    }
    line->link = endpoint.framing == NetFraming::Mbap ? LinkKind::ModbusTcp : LinkKind::RtuTcp;
    // A network line keeps no stale serial port name.
    line->port.clear();
    line->host = endpoint.host;
    line->tcpPort = endpoint.port;
}

const char* LinkKindWord(LinkKind kind) {
    switch (kind) {
        case LinkKind::RtuTcp:
            return "rtu-tcp";
        case LinkKind::ModbusTcp:
            return "modbus-tcp";
        case LinkKind::Serial:
            break;
    }
    return "serial";
}

}  // namespace tarvo
