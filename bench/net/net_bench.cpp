// Transactions per second and CPU time per transaction of one-value input
// register reads (function 4, 2 registers) over loopback TCP:
//   modbus-tcp: our master through TcpLinkPort, and libmodbus's own Modbus
//     TCP client, each against a libmodbus Modbus TCP responder;
//   rtu-tcp: our master through TcpLinkPort (RTU frames over TCP) against a
//     libmodbus RTU responder on the accepted socket, and the same master on
//     the serial path over a pty against the same responder on the pty.
// The responder runs on a thread of its own; CPU is the client thread's.
// With a side named (ours-mbap, libmodbus, ours-rtu, ours-pty) only that side
// runs, so that `strace -c` (without -f: the main thread only) counts its
// system calls.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "modbus/LibmodbusPeer.h"
#include "modbus/ModbusMaster.h"
#include "modbus/PtyPair.h"
#include "net/TcpLinkPort.h"
#include "serial/PosixSerialPort.h"
#include "support/BenchTiming.h"

namespace {

using tarvo::test::LibmodbusResponder;
using tarvo::test::PtyPair;

constexpr uint32_t kBaud = 115200;

using Figures = tarvo::test::RunFigures;
using tarvo::test::PollingCaller;
using tarvo::test::ThreadCpuSeconds;
using tarvo::test::WallSeconds;

// Listens on 127.0.0.1; the port the system picked in `*port`.
int Listen(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), size);
    ::listen(fd, 1);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    *port = ntohs(a.sin_port);
    return fd;
}

// A libmodbus Modbus TCP responder for one client on 127.0.0.1.
class TcpResponder {
  public:
    TcpResponder() : listen_(Listen(&port_)), map_(modbus_mapping_new(0, 0, 200, 200)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~TcpResponder() {
        stop_ = true;
        thread_.join();
        if (client_ >= 0) ::close(client_);
        ::close(listen_);
        modbus_mapping_free(map_);
    }
    int Port() const { return port_; }

  private:
    void Run() {
        pollfd p{listen_, POLLIN, 0};
        while (!stop_ && ::poll(&p, 1, 20) <= 0) {
        }
        if (stop_) return;
        client_ = ::accept(listen_, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        modbus_t* ctx = modbus_new_tcp("127.0.0.1", port_);
        modbus_set_socket(ctx, client_);
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!stop_) {
            pollfd c{client_, POLLIN, 0};
            if (::poll(&c, 1, 20) <= 0) continue;
            const int n = modbus_receive(ctx, query);
            if (n < 0) break;  // the client ended the connection
            if (n > 0) modbus_reply(ctx, query, n, map_);
        }
        modbus_free(ctx);
    }

    int port_ = 0;
    int listen_;
    int client_ = -1;
    modbus_mapping_t* map_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// n reads by our master on `port` opened as `device`; `gapMs` gets its
// inter-frame gap.
bool RunMaster(tarvo::ISerialPort& port, const std::string& device, uint16_t delayMs, int n,
               Figures* f, int* gapMs) {
    tarvo::TModbusMaster master(&port, nullptr, 256, 256, 5000, nullptr);
    if (master.OpenDevice(device, kBaud, delayMs, 8, 0, 0) != 1) {
        std::fprintf(stderr, "open %s failed: %s\n", device.c_str(),
                     master.LastPortError().c_str());
        return false;
    }
    master.SetRetryCount(5);
    *gapMs = master.InterFrameGapMs();
    PollingCaller caller;
    float value = 0;
    const double wall0 = WallSeconds(), cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < n; ++i)
        if (!master.ReadInputValues(&caller, 1, nullptr, 1, 0, &value)) ++f->failures;
    f->cpuSeconds += ThreadCpuSeconds() - cpu0;
    f->wallSeconds += WallSeconds() - wall0;
    port.Close();
    return true;
}

bool OursMbap(int n, Figures* f) {
    TcpResponder responder;
    tarvo::TcpLinkPort port;
    int gap = 0;
    // No delay before send: libmodbus keeps none either.
    return RunMaster(port, "modbus-tcp://127.0.0.1:" + std::to_string(responder.Port()), 0, n, f,
                     &gap);
}

bool LibmodbusMbap(int n, Figures* f) {
    TcpResponder responder;
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", responder.Port());
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus connect failed: %s\n", modbus_strerror(errno));
        modbus_free(ctx);
        return false;
    }
    uint16_t regs[2];
    const double wall0 = WallSeconds(), cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < n; ++i)
        if (modbus_read_input_registers(ctx, 0, 2, regs) != 2) ++f->failures;
    f->cpuSeconds += ThreadCpuSeconds() - cpu0;
    f->wallSeconds += WallSeconds() - wall0;
    modbus_close(ctx);
    modbus_free(ctx);
    return true;
}

bool OursRtuTcp(int n, Figures* f, int* gap) {
    int port = 0;
    const int listener = Listen(&port);
    std::unique_ptr<LibmodbusResponder> responder;
    int client = -1;
    std::thread acceptor([&] {
        client = ::accept(listener, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        responder = std::make_unique<LibmodbusResponder>(client, 1);
    });
    tarvo::TcpLinkPort link;
    // Connected before the responder exists: the master's first request
    // waits in the socket until it reads.
    const bool ok = [&] {
        tarvo::TModbusMaster master(&link, nullptr, 256, 256, 5000, nullptr);
        if (master.OpenDevice("tcp://127.0.0.1:" + std::to_string(port), kBaud, 1, 8, 0, 0) != 1)
            return false;
        acceptor.join();
        master.SetRetryCount(5);
        *gap = master.InterFrameGapMs();
        PollingCaller caller;
        float value = 0;
        const double wall0 = WallSeconds(), cpu0 = ThreadCpuSeconds();
        for (int i = 0; i < n; ++i)
            if (!master.ReadInputValues(&caller, 1, nullptr, 1, 0, &value)) ++f->failures;
        f->cpuSeconds += ThreadCpuSeconds() - cpu0;
        f->wallSeconds += WallSeconds() - wall0;
        return true;
    }();
    if (acceptor.joinable()) acceptor.join();
    link.Close();
    responder.reset();
    if (client >= 0) ::close(client);
    ::close(listener);
    return ok;
}

bool OursPty(int n, Figures* f, int* gap) {
    PtyPair pty;
    LibmodbusResponder responder(pty.MasterFd(), 1);
    tarvo::PosixSerialPort port;
    return RunMaster(port, pty.SlavePath(), 1, n, f, gap);
}

void Print(const char* who, int n, const Figures& f) {
    std::printf(
        "%-12s %8.0f transactions/s  %8.1f us wall/transaction  %7.1f us CPU/transaction"
        "  failures %d\n",
        who, n / f.wallSeconds, 1e6 * f.wallSeconds / n, 1e6 * f.cpuSeconds / n, f.failures);
}

void Ratio(const char* what, const Figures& a, const Figures& b) {
    std::printf("ratio %s: wall %.3f  CPU %.3f\n", what, a.wallSeconds / b.wallSeconds,
                a.cpuSeconds / b.cpuSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 5000;
    const std::string only = argc > 2 ? argv[2] : "";
    // "modbus-tcp" runs the two Modbus TCP clients only, alternately: long
    // runs of them take seconds, where the serial paths would take minutes.
    const bool pair = only == "modbus-tcp";
    const bool all = only.empty();
    if (n <= 0 || !(all || pair || only == "ours-mbap" || only == "libmodbus" ||
                    only == "ours-rtu" || only == "ours-pty")) {
        std::fprintf(
            stderr, "usage: %s [transactions] [modbus-tcp|ours-mbap|libmodbus|ours-rtu|ours-pty]\n",
            argv[0]);
        return 2;
    }
    // Alternating rounds, so that a change of load falls on every side alike.
    constexpr int kRounds = 10;
    const int perRound = (n + kRounds - 1) / kRounds;
    Figures mbap, lib, rtu, pty;
    int rtuGap = 0, ptyGap = 0;
    for (int round = 0; round < kRounds; ++round) {
        if ((all || pair || only == "ours-mbap") && !OursMbap(perRound, &mbap)) return 1;
        if ((all || pair || only == "libmodbus") && !LibmodbusMbap(perRound, &lib)) return 1;
        if ((all || only == "ours-rtu") && !OursRtuTcp(perRound, &rtu, &rtuGap)) return 1;
        if ((all || only == "ours-pty") && !OursPty(perRound, &pty, &ptyGap)) return 1;
    }
    n = perRound * kRounds;
    std::printf("%d one-value reads (function 4) over loopback TCP and a pty\n", n);
    if (all || pair || only == "ours-mbap") Print("modbus-tcp", n, mbap);
    if (all || pair || only == "libmodbus") Print("libmodbus", n, lib);
    if (all || only == "ours-rtu")
        std::printf("(rtu-tcp and pty: %u bit/s, %d / %d ms silent interval)\n", kBaud, rtuGap,
                    ptyGap);
    if (all || only == "ours-rtu") Print("rtu-tcp", n, rtu);
    if (all || only == "ours-pty") Print("serial-pty", n, pty);
    if (all || pair) Ratio("modbus-tcp/libmodbus", mbap, lib);
    if (all) {
        Ratio("rtu-tcp/serial-pty", rtu, pty);
    }
    return mbap.failures + lib.failures + rtu.failures + pty.failures == 0 ? 0 : 1;
}
