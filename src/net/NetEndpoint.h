#pragma once
// A gateway's address as the port layer names it: the device string of a
// network link ("tcp://HOST:PORT" for RTU frames over TCP,
// "modbus-tcp://HOST:PORT" for Modbus TCP; an IPv6 address in brackets), and
// the checks a host and a TCP port typed by a user must pass before anything
// is tried.

#include <cstdint>
#include <string>

namespace tarvo {

enum class NetFraming : uint8_t { Rtu, Mbap };

struct NetEndpoint {
    NetFraming framing = NetFraming::Rtu;
    std::string host;
    uint16_t port = 0;
    friend bool operator==(const NetEndpoint&, const NetEndpoint&) = default;
};

// The device string of `endpoint`.
std::string EndpointDevice(const NetEndpoint& endpoint);
// Back from a device string; false (nothing changed) for one that names no
// network link, e.g. "/dev/ttyUSB0".
bool ParseEndpointDevice(const std::string& device, NetEndpoint* endpoint);
// "HOST:PORT", "[v6]:PORT" for an IPv6 address.
std::string HostPortText(const std::string& host, uint16_t port);

enum class EndpointProblem : uint8_t {
    None,
    EmptyHost,
    HostWithSpace,
    HostTooLong,
    BadPort,
    NoPort,               // no ":PORT" after the host
    Ipv6WithoutBrackets,  // "::1:4001": which colon starts the port?
};

// What is wrong with a host as typed (a name or an address; brackets around
// an IPv6 address are taken off by ParseHostPort, not here).
EndpointProblem CheckHost(const std::string& host);
// "HOST:PORT" or "[v6]:PORT" into its parts, each checked; the port must be
// 1 to 65535.
EndpointProblem ParseHostPort(const std::string& text, std::string* host, uint16_t* port);

}  // namespace tarvo
