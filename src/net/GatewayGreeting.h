#pragma once
// What a gateway does in the first moments of a connection it has accepted.
// One that serves a single client at a time (ser2net, the simulated module)
// and is busy with another, or ser2net whose serial device will not open,
// closes the connection at once, often after a line of text ("Port already
// in use", "Device open failure: ..."). A connection closed so is no
// connection: opening it fails, with what the gateway said.

#include <string>

namespace tarvo {

// How long a new connection is watched for being closed at once, ms. A
// gateway that turns a client away does so as it accepts (well within a
// millisecond on a LAN); a connection that stands costs this once.
constexpr int kGreetingMs = 100;

struct GatewayGreeting {
    bool closed = false;  // the gateway closed (or reset) the connection
    std::string said;     // the printable text it sent first, trimmed
};

// Waits up to `ms` for the gateway at the other end of the connected socket
// `fd` to close it. Only a closed connection is read; what a standing one
// sent stays for its reader.
GatewayGreeting AwaitGatewayGreeting(int fd, int ms);

// The reason an opening gives for a connection closed at once: "closed by
// the gateway at once", then ": " and what the gateway said, if anything.
std::string ClosedAtOnceReason(const GatewayGreeting& greeting);
// Whether `reason` (after "HOST:PORT: ") is such a reason; `said` gets what
// the gateway said.
bool IsClosedAtOnce(const std::string& reason, std::string* said = nullptr);

}  // namespace tarvo
