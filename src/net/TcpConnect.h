#pragma once
// Making a TCP connection to a gateway without blocking for longer than the
// caller allows: the name resolved, each of its addresses tried in turn with
// a non-blocking connect, the wait cut into short slices so that a cancel is
// heard within one.

#include <functional>
#include <string>

namespace tarvo {

// A connected, non-blocking socket with Nagle's delay off (a request is a
// few bytes that must leave at once), or -1 with `error` set to
// "HOST:PORT: reason", the reason being the C library's text
// (strerror: "Connection refused", "Connection timed out", "Operation
// canceled"; gai_strerror for a name that does not resolve).
// `timeoutMs` bounds the whole attempt; `cancelled` (may be empty) is asked
// every few milliseconds.
int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs,
               const std::function<bool()>& cancelled, std::string* error);

}  // namespace tarvo
