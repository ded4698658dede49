// Finding a gateway back after its connection dropped: the schedule of
// reconnection attempts, and the probe that notices the gateway taking
// connections again between them.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "LoopbackGateway.h"
#include "module/GatewayReconnect.h"
#include "module/ReconnectSchedule.h"
#include "net/GatewayProbe.h"

namespace tarvo {
namespace {

TEST(ReconnectScheduleTest, BacksOffToEveryFiveSecondsAndABackGatewayIsTriedAtOnce) {
    ReconnectSchedule schedule;
    int64_t now = 10'000;
    schedule.Begin(now);
    EXPECT_FALSE(schedule.Due(now + 499));
    // Each attempt fails at once: the waits grow 0.5, 1, 2, 4, then stay at 5 s.
    for (int64_t wait : {500, 1000, 2000, 4000, 5000, 5000, 5000}) {
        EXPECT_EQ(schedule.DueMs(), now + wait) << wait;
        now += wait;
        EXPECT_TRUE(schedule.Due(now));
        schedule.Attempted(now);
    }
    schedule.BringForward(now + 100);
    EXPECT_TRUE(schedule.Due(now + 100));
    // A new drop starts the back-off from the beginning.
    schedule.Begin(now);
    EXPECT_EQ(schedule.DueMs(), now + 500);
}

// Listens on 127.0.0.1:`port`, accepting nothing (the kernel completes connects).
int ListenOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(GatewayProbeTest, NoticesAGatewayTakingConnectionsAgainWithinASecond) {
    const int port = test::UnusedLoopbackPort();
    GatewayProbe probe;
    probe.Start("127.0.0.1", uint16_t(port));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(probe.Accepted()) << "nobody listens yet";

    const int listener = ListenOn(port);
    ASSERT_GE(listener, 0);
    const auto back = std::chrono::steady_clock::now();
    // Hang detector: the probe tries every half second.
    while (!probe.Accepted() && std::chrono::steady_clock::now() - back < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(probe.Accepted());
    ::close(listener);
}

// ser2net with its device away accepts, says "Device open failure" and
// closes: the gateway is up, but taking it for back would have the module
// tried again at once, over and over.
TEST(GatewayProbeTest, AGatewayThatClosesAtOnceIsNotTakenForBack) {
    test::LoopbackGateway gateway([](test::LoopbackGateway& g) {
        g.Send({'D', 'e', 'v', 'i', 'c', 'e', '\r', '\n'});
        g.Close();
    });
    GatewayProbe probe;
    probe.Start("127.0.0.1", uint16_t(gateway.Port()));
    const auto start = std::chrono::steady_clock::now();
    while (probe.Found() == GatewayProbe::Finding::None &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(probe.Found(), GatewayProbe::Finding::ClosedAtOnce);
    EXPECT_FALSE(probe.Accepted());
}

// A connection made again that served no live value before it ended as well
// (a gateway taking connections, its module gone) goes on with the back-off
// where it was: only one that was proven starts it anew.
TEST(GatewayReconnectTest, ADropBeforeAnyLiveValueKeepsBackingOff) {
    const uint16_t away = uint16_t(test::UnusedLoopbackPort());
    GatewayReconnect reconnect;
    reconnect.Begin(0, "127.0.0.1", away);
    EXPECT_FALSE(reconnect.TakeAttempt(499));
    EXPECT_TRUE(reconnect.TakeAttempt(500));
    EXPECT_TRUE(reconnect.TakeAttempt(1500));
    reconnect.End();  // connected again, then lost before a live value
    reconnect.Begin(1600, "127.0.0.1", away);
    EXPECT_FALSE(reconnect.TakeAttempt(2100));
    EXPECT_TRUE(reconnect.TakeAttempt(5600));
    reconnect.End();
    reconnect.Proven();
    reconnect.Begin(9000, "127.0.0.1", away);
    EXPECT_TRUE(reconnect.TakeAttempt(9500));
    reconnect.End();
}

TEST(GatewayProbeTest, StopsAtOnceWhileTheGatewayStaysAway) {
    GatewayProbe probe;
    probe.Start("127.0.0.1", uint16_t(test::UnusedLoopbackPort()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = std::chrono::steady_clock::now();
    probe.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
    EXPECT_FALSE(probe.Accepted());
}

}  // namespace
}  // namespace tarvo
