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
// unreachable, no answer, each naming host and port). Empty for a cancel.
std::string LinkOpenFailureText(const BusLine& line, const std::string& systemReason);
// A host or port refused before anything is tried; empty for None.
std::string EndpointProblemText(EndpointProblem problem);
// The connection to the gateway of `line` ended.
std::string LinkLostText(const BusLine& line);
// A failed transaction's result in words: the gateway's results, then the
// master's own (ResultText).
std::string LineResultText(int32_t result);

}  // namespace tarvo
