/*
 * Starts tarvo-cli as a child process with a chosen environment and gathers its exit code, output
 * and run time. RunCli is StartCli followed by WaitCli. A test that talks to a running child calls
 * StartCli, waits for output with ReadLines or ReadUntil, then ends the child with StopCli or
 * WaitCli; it passes the stdout it already read to StopCli so the result holds all of it. Keyboard
 * lends the child a pseudo-terminal as standard input through a ChildSetup that runs between fork
 * and exec. OneModuleSuite creates one SimulatorProcess before a suite's first test and deletes it
 * after the last.
 */
#include "CliRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <csignal>
#include <cstdlib>

namespace tarvo::test {

QStringList CliResult::OutLines() const {
    return out.split('\n', Qt::SkipEmptyParts);
}

QString CliPath() {
    return QStringLiteral(TARVO_CLI_PATH);
}

QProcessEnvironment CliEnvironment(const std::string& configHome, const QString& code) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(configHome));
    // Removed first so the tester's own TARVO_CODE never reaches the child. It is put back only
    // for a non-null `code`; the default QString{} is null, but an empty non-null string still
    // sets it.
    environment.remove(QStringLiteral("TARVO_CODE"));
    // Chinese, whatever language the machine running the tests speaks.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    // LANGUAGE, LC_ALL and LC_MESSAGES take priority over LANG, so with them removed LANG alone
    // decides the child's locale.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    if (!code.isNull()) environment.insert(QStringLiteral("TARVO_CODE"), code);
    return environment;
}

std::unique_ptr<QProcess> StartCli(const QStringList& arguments,
                                   const QProcessEnvironment& environment,
                                   const ChildSetup& childSetup) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    if (childSetup) process->setChildProcessModifier(childSetup);
    process->setProgram(CliPath());
    process->setArguments(arguments);
    process->start();
    // The result of the wait is not checked; the process is returned either way.
    process->waitForStarted(10000);
    return process;
}

CliResult RunCli(const QStringList& arguments, const QProcessEnvironment& environment,
                 const ChildSetup& childSetup) {
    QElapsedTimer clock;
    clock.start();
    auto process = StartCli(arguments, environment, childSetup);
    // A child that reads its standard input sees end of file, rather than waiting for input that
    // never comes.
    process->closeWriteChannel();
    CliResult result = WaitCli(*process);
    // Overwrites the time WaitCli measured, so `seconds` also covers the start.
    result.seconds = clock.elapsed() / 1000.0;
    return result;
}

CliResult WaitCli(QProcess& process) {
    QElapsedTimer clock;
    clock.start();
    CliResult result;
    // After a timeout the child is killed and waited for without a limit, so that its exit status
    // can be read. A killed child is not a NormalExit, so `crashed` is then true.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    result.seconds = clock.elapsed() / 1000.0;
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString ReadLines(QProcess& process, int lines, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QString text;
    // Polls in 100 ms steps and counts newlines across everything read so far, so output that
    // arrives in pieces is joined. A single read can bring more than `lines` lines. On timeout it
    // returns whatever was read.
    while (text.count('\n') < lines && clock.elapsed() < timeoutMs) {
        process.waitForReadyRead(100);
        text += QString::fromUtf8(process.readAllStandardOutput());
    }
    return text;
}

QString ReadUntil(QProcess& process, const QString& text, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QString read;
    // Searches the whole accumulated text, so a match split across two reads is still found; polls
    // every 20 ms.
    while (!read.contains(text) && clock.elapsed() < timeoutMs) {
        process.waitForReadyRead(20);
        read += QString::fromUtf8(process.readAllStandardOutput());
    }
    return read;
}

CliResult StopCli(QProcess& process, int signal, QString alreadyRead) {
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(process.processId()), signal);
    CliResult result;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    result.seconds = clock.elapsed() / 1000.0;
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    // `alreadyRead` goes first because readAllStandardOutput returns only output not yet consumed
    // by ReadLines or ReadUntil.
    result.out = alreadyRead + QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

std::vector<RecordedRequest> WritesOf(const std::vector<RecordedRequest>& record) {
    std::vector<RecordedRequest> writes;
    for (const RecordedRequest& request : record) {
        if (request.fn == 102) writes.push_back(request);
    }
    return writes;
}

std::set<int> ParamWrites(const SimulatorProcess& sim) {
    std::set<int> starts;
    for (const auto& request : WritesOf(sim.ReadRecord()))
        if (request.start != 0) starts.insert(request.start);
    return starts;
}

Keyboard::Keyboard() {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // On any failure it returns with held_ still -1, so Opened() reports false.
    if (terminal_ < 0 || ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0) return;
    device_ = ::ptsname(terminal_);
    held_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
}

Keyboard::~Keyboard() {
    if (held_ >= 0) ::close(held_);
    if (terminal_ >= 0) ::close(terminal_);
}

ChildSetup Keyboard::AsStandardInput() const {
    // The device path is captured by value because the lambda runs in the forked child. If opening
    // or dup2 fails, _exit(99) ends the child without running the parent's exit handlers, and 99
    // marks the failed setup.
    return [device = device_] {
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) ::_exit(99);
    };
}

bool Keyboard::Type(const std::string& text) const {
    // True only when the whole text is written to the master side in a single call.
    return ::write(terminal_, text.data(), text.size()) == ssize_t(text.size());
}

SimulatorProcess* OneModuleSuite::sim_ = nullptr;

void OneModuleSuite::SetUpTestSuite() {
    // sim_ is assigned before Start, so TearDownTestSuite deletes it even when the assertion
    // fails.
    sim_ = new SimulatorProcess;
    std::string error;
    ASSERT_TRUE(sim_->Start({}, &error)) << error;
}

void OneModuleSuite::TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
}

}  // namespace tarvo::test
