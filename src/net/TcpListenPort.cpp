/*
 * Read-only listen port built on ConnectGateway: Open refuses a parsed endpoint whose framing is
 * not RTU and connects. Read waits with poll for the caller's time and then makes one non-blocking
 * recv. When the gateway ends the connection, the port closes, so Active turns false.
 */
#include "TcpListenPort.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "NetEndpoint.h"
#include "TcpLinkPort.h"

namespace tarvo {

TcpListenPort::~TcpListenPort() {
    Close();
}

bool TcpListenPort::Open(const SerialSettings& settings, std::string* error) {
    Close();
    NetEndpoint endpoint;
    // A device that does not parse is not refused here; ConnectGateway reports it.
    if (ParseEndpointDevice(settings.device, &endpoint) && endpoint.framing != NetFraming::Rtu) {
        if (error) *error = settings.device + ": not a gateway of RTU frames over TCP";
        return false;
    }
    const int fd = ConnectGateway(settings, &endpoint, error);
    if (fd < 0) return false;
    fd_ = fd;
    return true;
}

void TcpListenPort::Close() {
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

bool TcpListenPort::Reconfigure(const SerialSettings&, std::string* error) {
    if (error) *error = "The gateway sets its serial line's rate and parity";
    return false;
}

int TcpListenPort::Read(uint8_t* buffer, size_t length, int timeoutMs) {
    const int fd = fd_.load();
    if (fd < 0) return -1;
    pollfd p{fd, POLLIN, 0};
    // A negative time-out is taken as 0.
    const int n = ::poll(&p, 1, std::max(timeoutMs, 0));
    // An interrupted wait counts as no data.
    if (n < 0) return errno == EINTR ? 0 : -1;
    if (n == 0) return 0;
    // poll also reports readable at EOF, where recv returns 0 and the port closes below.
    const ssize_t got = ::recv(fd, buffer, length, MSG_DONTWAIT);
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    // The gateway ended the connection (EOF) or reset it.
    Close();
    return -1;
}

}  // namespace tarvo
