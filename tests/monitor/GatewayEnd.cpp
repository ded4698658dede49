/*
 * A loopback TCP listener for tests. The constructor binds to port zero so that the kernel picks a
 * free port, which is read back for Port(). Accept keeps the one connection so that the destructor
 * closes it along with the listener.
 */
#include "GatewayEnd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvo::test {

GatewayEnd::GatewayEnd() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
}

GatewayEnd::~GatewayEnd() {
    if (fd_ >= 0) ::close(fd_);
    ::close(listen_);
}

int GatewayEnd::Accept() {
    return fd_ = ::accept(listen_, nullptr, nullptr);
}

}  // namespace tarvo::test
