/*
 * Converts between NetEndpoint values and their device strings, and parses and checks host and
 * port text. ParseEndpointDevice picks the framing by the scheme prefix and hands the rest to
 * ParseHostPort. ParseHostPort splits off the port, checks the host with CheckHost and the port
 * with ParsePort.
 */
#include "NetEndpoint.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tarvo {
namespace {

constexpr char kRtuScheme[] = "tcp://";
constexpr char kMbapScheme[] = "modbus-tcp://";
// The longest DNS name.
constexpr size_t kMaxHostLength = 253;

bool StartsWith(const std::string& text, const char* prefix) {
    // rfind from position 0 can match only at the start.
    return text.rfind(prefix, 0) == 0;
}

bool ParsePort(const std::string& text, uint16_t* port) {
    unsigned value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Rejects an empty text, trailing characters such as "40x1", and values outside 1 to 65535;
    // from_chars into an unsigned takes no sign and no spaces.
    if (first == last || error != std::errc() || end != last || value < 1 || value > 65535)
        return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

std::string HostPortText(const std::string& host, uint16_t port) {
    // Any colon marks an IPv6 address, so it gets brackets: ::1 and 502 give "[::1]:502".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ':' + std::to_string(port);
}

std::string EndpointDevice(const NetEndpoint& endpoint) {
    return (endpoint.framing == NetFraming::Mbap ? kMbapScheme : kRtuScheme) +
           HostPortText(endpoint.host, endpoint.port);
}

bool ParseEndpointDevice(const std::string& device, NetEndpoint* endpoint) {
    NetEndpoint parsed;
    std::string rest;
    if (StartsWith(device, kRtuScheme)) {
        // sizeof counts the terminating null, hence the - 1.
        rest = device.substr(sizeof kRtuScheme - 1);
    } else if (StartsWith(device, kMbapScheme)) {
        parsed.framing = NetFraming::Mbap;
        rest = device.substr(sizeof kMbapScheme - 1);
    } else {
        return false;
    }
    // *endpoint is written only once every part has parsed.
    if (ParseHostPort(rest, &parsed.host, &parsed.port) != EndpointProblem::None) return false;
    *endpoint = parsed;
    return true;
}

EndpointProblem CheckHost(const std::string& host) {
    if (host.empty()) return EndpointProblem::EmptyHost;
    if (std::any_of(host.begin(), host.end(),
                    [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); }))
        return EndpointProblem::HostWithSpace;
    if (host.size() > kMaxHostLength) return EndpointProblem::HostTooLong;
    return EndpointProblem::None;
}

EndpointProblem ParseHostPort(const std::string& text, std::string* host, uint16_t* port) {
    std::string name;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return EndpointProblem::Ipv6WithoutBrackets;
        // Only ':' may follow ']': "[::1]x" is BadPort, while a bare "[::1]" leaves the port text
        // empty and so gives NoPort.
        if (close + 1 < text.size() && text[close + 1] != ':') return EndpointProblem::BadPort;
        name = text.substr(1, close - 1);
        portText = close + 2 <= text.size() ? text.substr(close + 2) : std::string();
    } else {
        // Without a colon, colon is npos, the whole text becomes the host and portText stays
        // empty, which gives NoPort.
        const size_t colon = text.rfind(':');
        name = text.substr(0, colon);
        if (colon != std::string::npos) portText = text.substr(colon + 1);
        // An IPv6 address with a port must be written in brackets.
        if (name.find(':') != std::string::npos) return EndpointProblem::Ipv6WithoutBrackets;
    }
    if (const EndpointProblem p = CheckHost(name); p != EndpointProblem::None) return p;
    if (portText.empty()) return EndpointProblem::NoPort;
    if (!ParsePort(portText, port)) return EndpointProblem::BadPort;
    *host = name;
    return EndpointProblem::None;
}

}  // namespace tarvo
