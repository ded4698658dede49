/*
 * Runs ser2net as a child process bridging a serial device to a loopback TCP port, through a
 * config file written on each start. Start returns once the port accepts or 10 s pass. Stop sends
 * SIGTERM, reaps the child, and uses SIGKILL after 10 s.
 */
#include "Ser2netProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace tarvo::test {
namespace {

using Clock = std::chrono::steady_clock;

bool ConnectsOnce(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return connected;
}

}  // namespace

// The do-while tries at least once even for ms 0, with attempts 20 ms apart.
bool LoopbackAccepts(int port, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    do {
        if (ConnectsOnce(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return false;
}

Ser2netProcess::~Ser2netProcess() {
    Stop();
}

std::string Ser2netProcess::Program() {
    for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net", "/sbin/ser2net"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

bool Ser2netProcess::Start(const std::string& device, int port, const std::string& folder) {
    Stop();
    const std::string config = folder + "/ser2net.yaml";
    {
        std::ofstream out(config);
        // The line is 19200 baud, even parity, 8 data bits, 1 stop bit. The block closes the file
        // before ser2net reads it.
        out << "connection: &tarvo\n"
               "  accepter: tcp,127.0.0.1,"
            << port << "\n  enable: on\n  connector: serialdev," << device
            << ",19200e81,local\n  options:\n    mdns: false\n";
        if (!out) return false;
    }
    // -n keeps ser2net in the foreground, so pid_ is the process Stop signals and reaps.
    std::vector<std::string> args = {Program(), "-n", "-c", config};
    if (args[0].empty()) return false;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Stopped by SIGTERM: whatever the test runner blocks must not keep it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int rc = ::posix_spawn(&pid_, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        pid_ = -1;
        return false;
    }
    // If the port never accepts, pid_ is kept, so Stop or the destructor still ends the child.
    return LoopbackAccepts(port, 10000);
}

void Ser2netProcess::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    pid_t done = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

}  // namespace tarvo::test
