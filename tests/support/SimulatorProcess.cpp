#include "SimulatorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace tarvo::test {
namespace {

using Clock = std::chrono::steady_clock;

// How long starting and stopping may take before the simulator counts as
// hung. It starts and ends in milliseconds, but a sanitizer build on a
// loaded two-core machine (its exit runs the leak check) was seen to need
// more than 3 s: these bounds only catch a simulator that never answers.
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kStopLimit = std::chrono::seconds(30);

bool Fail(const std::string& message, std::string* error) {
    if (error) *error = message;
    return false;
}

// The number after "key": in a flat JSON line; NaN for null.
bool NumberOf(const std::string& line, const char* key, double* out) {
    const std::string tag = std::string("\"") + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return false;
    const char* text = line.c_str() + at + tag.size();
    if (std::strncmp(text, "null", 4) == 0) {
        *out = NAN;
        return true;
    }
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != text;
}

// The numbers of the array after "key": in a flat JSON line; NaN for null.
std::vector<double> ArrayOf(const std::string& line, const char* key) {
    std::vector<double> values;
    const std::string tag = std::string("\"") + key + "\":[";
    const size_t open = line.find(tag);
    if (open == std::string::npos) return values;
    const char* text = line.c_str() + open + tag.size();
    while (*text && *text != ']') {
        char* end = nullptr;
        if (std::strncmp(text, "null", 4) == 0) {
            values.push_back(NAN);
            end = const_cast<char*>(text) + 4;
        } else {
            values.push_back(std::strtod(text, &end));
            if (end == text) break;
        }
        text = *end == ',' ? end + 1 : end;
    }
    return values;
}

// Writes all of `text` to a pipe; false when the reader has gone, without
// the SIGPIPE that would end the test.
bool WriteToPipe(int fd, const std::string& text) {
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (!written && errno == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
}

}  // namespace

bool ParseRecordLine(const std::string& line, RecordedRequest* r) {
    double t, addr, fn, start, count;
    if (!NumberOf(line, "t", &t) || !NumberOf(line, "addr", &addr) || !NumberOf(line, "fn", &fn) ||
        !NumberOf(line, "start", &start) || !NumberOf(line, "count", &count))
        return false;
    *r = RecordedRequest{};
    r->t = t;
    r->addr = int(addr);
    r->fn = int(fn);
    r->start = int(start);
    r->count = int(count);
    r->hasValue = NumberOf(line, "value", &r->value);
    r->values = ArrayOf(line, "values");
    for (double module : ArrayOf(line, "modules")) r->modules.push_back(int(module));
    const size_t at = line.find("\"line\":\"");
    if (at != std::string::npos) {
        const size_t from = at + 8;
        r->line = line.substr(from, line.find('"', from) - from);
    }
    return true;
}

SimulatorProcess::SimulatorProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data())) configHome_ = pattern;
    recordPath_ = configHome_ + "/requests.jsonl";
}

SimulatorProcess::~SimulatorProcess() {
    Stop();
    std::error_code ec;
    if (!configHome_.empty()) std::filesystem::remove_all(configHome_, ec);
}

bool SimulatorProcess::Start(const std::vector<std::string>& arguments, std::string* error) {
    if (configHome_.empty()) return Fail("no temporary folder", error);
    if (pid_ > 0) return Fail("already running", error);
    std::vector<std::string> args = {TARVO_SIMULATOR_PATH,
                                     "--link-folder",
                                     configHome_ + "/tarvo-max/ports",
                                     "--port",
                                     std::to_string(kPortNumber),
                                     "--record",
                                     recordPath_,
                                     "--exit-with-parent"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    bool line = false, controlled = false;
    for (const std::string& a : arguments) {
        line |= a == "--module" || a.rfind("--module=", 0) == 0 || a == "--no-modules";
        controlled |= a == "--control" || a.rfind("--control=", 0) == 0;
    }
    if (line && !controlled) args.insert(args.end(), {"--control", "-"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2], inputFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Fail(std::strerror(errno), error);
    if (::pipe2(inputFds, O_CLOEXEC) != 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return Fail(std::strerror(errno), error);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, inputFds[0], STDIN_FILENO);
    // The simulator is stopped by SIGTERM: it must not inherit a mask or a
    // disposition that keeps the signal from it, whatever the test runner
    // started this process with.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, stopSignals;
    sigemptyset(&none);
    sigemptyset(&stopSignals);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&stopSignals, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &stopSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int rc = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ::close(inputFds[0]);
    outputFd_ = pipeFds[0];
    inputFd_ = inputFds[1];
    output_.clear();
    if (rc != 0) {
        pid_ = -1;
        return Fail(std::string("cannot start ") + argv[0] + ": " + std::strerror(rc), error);
    }
    return ReadStartLines(error);
}

bool SimulatorProcess::ReadStartLines(std::string* error) {
    // A restart must wait for the new simulator's own lines: the paths of the
    // one before may name a link it has not replaced yet.
    devicePath_.clear();
    linkPath_.clear();
    tcpPort_ = 0;
    const auto deadline = Clock::now() + kStartLimit;
    std::string line;
    // The simulator ending (its stderr says why) ends the wait.
    while (linkPath_.empty() && tcpPort_ == 0 && ReadLine(deadline - Clock::now(), &line)) {
        if (line.rfind("device ", 0) == 0) devicePath_ = line.substr(7);
        if (line.rfind("link ", 0) == 0) linkPath_ = line.substr(5);
        // "tcp 127.0.0.1:PORT" (or "[::1]:PORT"): served over TCP.
        if (line.rfind("tcp ", 0) == 0) tcpPort_ = std::atoi(line.c_str() + line.rfind(':') + 1);
    }
    if ((!linkPath_.empty() && !devicePath_.empty()) || tcpPort_ > 0) return true;
    Stop();
    return Fail("the simulator did not report its device", error);
}

bool SimulatorProcess::ReadLine(Clock::duration limit, std::string* line) {
    const auto deadline = Clock::now() + limit;
    size_t eol;
    while ((eol = output_.find('\n')) == std::string::npos) {
        if (outputFd_ < 0 || Clock::now() >= deadline) return false;
        pollfd p{outputFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<size_t>(n));
    }
    *line = output_.substr(0, eol);
    output_.erase(0, eol + 1);
    return true;
}

bool SimulatorProcess::Command(const std::string& command, std::string* answer) {
    if (answer) answer->clear();
    if (inputFd_ < 0 || !WriteToPipe(inputFd_, command + "\n")) return false;
    // A command takes effect between requests; 30 s only catches a hang.
    const auto deadline = Clock::now() + kStartLimit;
    std::string line;
    while (ReadLine(deadline - Clock::now(), &line)) {
        if (answer) *answer += line + "\n";
        if (line == "ok") return true;
        if (line.rfind("error:", 0) == 0) return false;
    }
    if (answer) *answer += "(no answer from the simulator)\n";
    return false;
}

void SimulatorProcess::ExportConfigHome() const {
    ::setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
}

bool SimulatorProcess::Stop() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGTERM);
    // A frozen simulator ends too. Only a frozen one is sent SIGCONT: it
    // discards a pending stop signal, and the leak checker of a sanitizer
    // build stops the exiting process with one to look at it; losing that
    // stop left the simulator spinning for ever (seen: state R, traced by
    // its own checker, 30 s after SIGTERM).
    if (frozen_) ::kill(pid_, SIGCONT);
    frozen_ = false;
    int status = 0;
    pid_t done = 0;
    const auto deadline = Clock::now() + kStopLimit;
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        ReportHang();
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    if (outputFd_ >= 0) ::close(outputFd_);
    if (inputFd_ >= 0) ::close(inputFd_);
    outputFd_ = inputFd_ = -1;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<RecordedRequest> SimulatorProcess::ReadRecord() const {
    std::vector<RecordedRequest> requests;
    std::ifstream in(recordPath_);
    std::string line;
    RecordedRequest request;
    while (std::getline(in, line))
        if (ParseRecordLine(line, &request)) requests.push_back(request);
    return requests;
}

void SimulatorProcess::ReportHang() const {
    // What the kernel says of a simulator that outlived SIGTERM: its state,
    // where it sleeps and its signal masks tell a hang in our code from one
    // of the machine.
    const std::string proc = "/proc/" + std::to_string(pid_);
    std::string report = "tarvo-sim " + std::to_string(pid_) + " did not end on SIGTERM:";
    std::ifstream stat(proc + "/stat");
    std::string fields;
    std::getline(stat, fields);
    const size_t close = fields.rfind(')');
    if (close != std::string::npos && close + 2 < fields.size())
        report += " state " + fields.substr(close + 2, 1);
    std::ifstream wchan(proc + "/wchan");
    std::string where;
    if (std::getline(wchan, where)) report += ", waits in " + where;
    std::ifstream status(proc + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Sig", 0) == 0 || line.rfind("ShdPnd", 0) == 0) report += ", " + line;
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    // Where it runs, when a debugger is at hand: a simulator seen running
    // (state R) with its stop signal handled must be somewhere we can name.
    const std::string backtrace =
        "command -v gdb >/dev/null && timeout 20 gdb -batch -nx -p " + std::to_string(pid_) +
        " -ex 'thread apply all bt' </dev/null 2>/dev/null | grep '^#' >&2";
    if (std::system(backtrace.c_str()) != 0) std::fprintf(stderr, "(no backtrace)\n");
}

void SimulatorProcess::Freeze() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
    frozen_ = pid_ > 0;
}

void SimulatorProcess::Resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
    frozen_ = false;
}

}  // namespace tarvo::test
