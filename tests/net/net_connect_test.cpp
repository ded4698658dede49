// Connecting to a gateway that does not answer the connection: the attempt
// ends at its time-out, or at once when it is cancelled, and the window's
// words tell the two apart (a cancel says nothing).
//
// A loopback listener that never accepts, its queue filled, lets further
// connection requests go unanswered as a gateway lost on the network would.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "module/BusLine.h"
#include "net/TcpConnect.h"
#include "texts/LinkTexts.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;

class UnansweringGateway {
  public:
    UnansweringGateway() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), size);
        ::listen(listen_, 0);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        // Fill the accept queue; the connections after these are not answered.
        for (int i = 0; i < 4; ++i) {
            std::string error;
            const int fd = ConnectTcp("127.0.0.1", port_, 100, {}, &error);
            if (fd >= 0) filler_.push_back(fd);
        }
    }
    ~UnansweringGateway() {
        for (int fd : filler_) ::close(fd);
        ::close(listen_);
    }
    uint16_t Port() const { return port_; }

  private:
    int listen_ = -1;
    uint16_t port_ = 0;
    std::vector<int> filler_;
};

TEST(ConnectTcpTest, AnUnansweredConnectionEndsAtItsTimeOutOrAtACancel) {
    UnansweringGateway gateway;
    BusLine line;
    line.link = LinkKind::RtuTcp;
    line.host = "127.0.0.1";
    line.tcpPort = gateway.Port();
    const std::string where = "127.0.0.1:" + std::to_string(gateway.Port());

    std::string error;
    auto start = Clock::now();
    EXPECT_LT(ConnectTcp(line.host, line.tcpPort, 300, {}, &error), 0);
    auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(290));
    EXPECT_LT(took, std::chrono::seconds(10)) << "hang detector";
    EXPECT_EQ(error, where + ": " + std::strerror(ETIMEDOUT));
    EXPECT_NE(LinkOpenFailureText(line, error).find("超时"), std::string::npos);
    EXPECT_NE(LinkOpenFailureText(line, error).find(where), std::string::npos);

    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    start = Clock::now();
    EXPECT_LT(ConnectTcp(
                  line.host, line.tcpPort, 20000, [&] { return cancel.load(); }, &error),
              0);
    took = Clock::now() - start;
    canceller.join();
    EXPECT_LT(took, std::chrono::seconds(10)) << "a cancel is heard within a slice, not at 20 s";
    EXPECT_EQ(error, where + ": " + std::strerror(ECANCELED));
    EXPECT_EQ(LinkOpenFailureText(line, error), "");
}

}  // namespace
}  // namespace tarvo
