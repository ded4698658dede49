#pragma once
// What the tool says about a line's link that both fronts say alike: why a
// port or a gateway's connection could not be opened, a host or TCP port
// typed wrong, a connection lost, and the gateway's results beside the
// master's own.

#include <cstdint>
#include <string>

#include "module/BusLine.h"
#include "net/NetEndpoint.h"

namespace tarvo {

// Why `line` could not be opened, with `systemReason` the port layer's
// (a serial port: see PortOpenFailureText; a gateway: refused, unknown host,
// unreachable, no answer, closed at once after accepting with what it said,
// each naming host and port). Empty for a cancel.
std::string LinkOpenFailureText(const BusLine& line, const std::string& systemReason);
// A host or port refused before anything is tried; empty for None.
std::string EndpointProblemText(EndpointProblem problem);
// The connection to the gateway of `line` ended.
std::string LinkLostText(const BusLine& line);
// A failed transaction's result in words, on the link named `linkName`
// (LinkName, or the master's Device(): a gateway's "tcp://HOST:PORT"): a
// connection the gateway ended (naming it) or a closed port, the gateway's
// exceptions, then the master's own (ResultText).
std::string LineResultText(int32_t result, const std::string& linkName);

}  // namespace tarvo
