// tarvo-sim as a program: it announces its pty, links it as a numbered port,
// answers on it, and cleans up when stopped.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "SlaveCrc.h"
#include "serial/PortNames.h"
#include "support/SimulatorProcess.h"

// Passed to posix_spawn, so the child gets this process's environment.
extern char** environ;

namespace tarvo::test {
namespace {

// Sends one frame on the pty and collects what comes back within `ms`.
std::vector<uint8_t> Exchange(const std::string& device, std::vector<uint8_t> request, int ms) {
    // O_NOCTTY keeps the pty from becoming this process's controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return {};
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    sim::AppendCrc(&request);
    std::vector<uint8_t> reply;
    if (::write(fd, request.data(), request.size()) == ssize_t(request.size())) {
        pollfd p{fd, POLLIN, 0};
        uint8_t buffer[300];
        // Reads until ms pass with nothing more, or until read gives 0 or an error.
        while (::poll(&p, 1, ms) > 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            reply.insert(reply.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    return reply;
}

TEST(SimProcess, LinksItsPtyAsANumberedPortAndRemovesTheLinkWhenStopped) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--channels", "6"}, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(sim.DevicePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(sim.LinkPath()), sim.DevicePath());

    sim.ExportConfigHome();
    // Once the config home is exported, the port number resolves to the simulator's link.
    EXPECT_EQ(PortDevicePath(SimulatorProcess::kPortNumber), sim.LinkPath());
    bool listed = false;
    for (const auto& port : EnumeratePorts())
        listed |= port.number == SimulatorProcess::kPortNumber;
    EXPECT_TRUE(listed);

    EXPECT_TRUE(sim.Stop());
    // Stop has to remove the link as well as end the process.
    EXPECT_FALSE(std::filesystem::is_symlink(sim.LinkPath()));
}

TEST(SimProcess, AnswersOnThePtyAgainAfterThePortWasClosedAndRecordsEachRequest) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--channels", "6"}, &error)) << error;
    const std::vector<uint8_t> readChans = {0x01, 0x67, 0x3F, 0xEE, 0x00, 0x02};
    // Each round opens and closes the device, so the second round shows it answers after a close.
    for (int round = 0; round < 2; ++round) {
        const auto reply = Exchange(sim.DevicePath(), readChans, 500);
        ASSERT_EQ(reply.size(), 9u) << "round " << round;
        EXPECT_TRUE(sim::CrcMatches(reply.data(), reply.size()));
        // 6.0f is sent most significant byte first, right after the three header bytes.
        EXPECT_EQ(reply[3], 0x40);  // 6.0f = 40 C0 00 00
        EXPECT_EQ(reply[4], 0xC0);
    }
    const auto record = sim.ReadRecord();
    // One record entry per request; record[1] is the second round.
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1].fn, 103);
    EXPECT_EQ(record[1].start, 16366);
    EXPECT_EQ(record[1].count, 2);
    EXPECT_FALSE(record[1].hasValue);
    EXPECT_TRUE(sim.Stop());
}

TEST(SimProcess, ARestartWaitsForTheNewSimulatorsLink) {
    // Restarting reuses the same folder; Start must not return on the lines
    // of the simulator before, whose link is gone by then.
    SimulatorProcess sim;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::string error;
        ASSERT_TRUE(sim.Start({}, &error)) << error;
        std::error_code ec;
        // The error_code overload turns a missing link into a failed expectation instead of an
        // exception.
        EXPECT_EQ(std::filesystem::read_symlink(sim.LinkPath(), ec).string(), sim.DevicePath());
        EXPECT_FALSE(ec) << ec.message();
        EXPECT_TRUE(sim.Stop());
    }
}

TEST(SimProcess, RefusesBadOptionsWithoutLeavingALink) {
    SimulatorProcess sim;
    std::string error;
    EXPECT_FALSE(sim.Start({"--channels", "many"}, &error));
    // A refused start must leave no link for port 100 under the config home.
    EXPECT_FALSE(std::filesystem::exists(sim.ConfigHome() + "/tarvo-max/ports/com100"));
}

// Starts tarvo-sim with SIGTERM blocked or ignored, as a runner or a shell
// script may start it, waits for its device line, sends SIGTERM and tells
// whether it exited with 0 within `ms`.
bool EndsOnSigterm(bool blocked, int ms) {
    std::vector<std::string> args = {TARVO_SIMULATOR_PATH, "--no-link", "--exit-with-parent"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    sigemptyset(&mask);
    if (blocked) sigaddset(&mask, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &mask);
    // Without this flag the mask set above would not be applied to the child.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    // An ignored SIGTERM survives exec, so the parent ignores it only around the spawn and
    // restores it right after.
    if (!blocked) ::sigaction(SIGTERM, &ignore, &before);  // inherited through exec
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    if (!blocked) ::sigaction(SIGTERM, &before, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) return false;
    // The device line comes after its handlers are in place.
    char buffer[256];
    pollfd p{out[0], POLLIN, 0};
    // Waits up to 10 s for the first output; SIGTERM is sent only after that.
    const bool announced = ::poll(&p, 1, 10000) > 0 && ::read(out[0], buffer, sizeof buffer) > 0;
    ::kill(pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    // Checks every 10 ms, so ms = 5000 allows about 500 checks.
    for (int waited = 0; (done = ::waitpid(pid, &status, WNOHANG)) == 0 && waited < ms;
         waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A child still running is killed and reaped, so it leaves no process behind.
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(out[0]);
    // Passes only when the device line came, the child was reaped here, and it exited normally
    // with status 0.
    return announced && done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SimProcess, EndsOnSigtermWhateverItWasStartedWith) {
    EXPECT_TRUE(EndsOnSigterm(/*blocked=*/true, 5000)) << "started with SIGTERM blocked";
    EXPECT_TRUE(EndsOnSigterm(/*blocked=*/false, 5000)) << "started with SIGTERM ignored";
}

TEST(SimRecordLine, ParsesWritesWithTheirValues) {
    RecordedRequest r;
    ASSERT_TRUE(ParseRecordLine(
        R"({"t":0.5,"addr":1,"fn":102,"start":0,"count":4,"value":8408,"values":[8408,null]})",
        &r));
    EXPECT_EQ(r.fn, 102);
    EXPECT_EQ(r.count, 4);
    EXPECT_TRUE(r.hasValue);
    EXPECT_EQ(r.value, 8408);
    ASSERT_EQ(r.values.size(), 2u);
    // A null in values is read as NaN.
    EXPECT_TRUE(std::isnan(r.values[1]));
    EXPECT_FALSE(ParseRecordLine("not json", &r));
}

}  // namespace
}  // namespace tarvo::test
