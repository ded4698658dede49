#pragma once
// Runs tarvo-cli as a child process with the simulated module's port folder,
// and collects its exit code, output and run time.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/SimulatorProcess.h"

namespace tarvo::test {

struct CliResult {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
    double seconds = 0;
    QStringList OutLines() const;
};

// The path of the built tarvo-cli.
QString CliPath();

// An environment whose XDG_CONFIG_HOME is `configHome` (COM100 is then the
// simulator), without TARVO_CODE unless given, and whose locale asks for
// Chinese.
QProcessEnvironment CliEnvironment(const std::string& configHome, const QString& code = {});

// Runs in the child between fork and exec, e.g. to set a resource limit.
using ChildSetup = std::function<void()>;

// Runs tarvo-cli with `arguments` to its end (at most 60 s).
CliResult RunCli(const QStringList& arguments, const QProcessEnvironment& environment,
                 const ChildSetup& childSetup = {});

// Starts tarvo-cli and leaves it running.
std::unique_ptr<QProcess> StartCli(const QStringList& arguments,
                                   const QProcessEnvironment& environment,
                                   const ChildSetup& childSetup = {});
// Waits for a running tarvo-cli to end (at most 60 s) and collects its output.
CliResult WaitCli(QProcess& process);
// Reads stdout of a running tarvo-cli until it holds `lines` lines or
// `timeoutMs` passed; returns what was read.
QString ReadLines(QProcess& process, int lines, int timeoutMs);
// Reads stdout of a running tarvo-cli until what was read holds `text` or
// `timeoutMs` passed; returns what was read.
QString ReadUntil(QProcess& process, const QString& text, int timeoutMs);
// Sends `signal`, waits for the end and collects the rest of the output.
CliResult StopCli(QProcess& process, int signal, QString alreadyRead);

// A terminal for tarvo-cli's standard input (a pty), for what it asks only
// on a terminal: what is typed on it is read as the keyboard's.
class Keyboard {
  public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool Opened() const { return held_ >= 0; }
    // Makes the terminal the child's standard input.
    ChildSetup AsStandardInput() const;
    bool Type(const std::string& text) const;

  private:
    int terminal_ = -1;
    int held_ = -1;  // keeps the terminal open between children
    std::string device_;
};

// One simulated module for a whole suite whose tests leave it as they find
// it: starting one for each test would take most of their time.
class OneModuleSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static SimulatorProcess* sim_;
};

// The writes (function 102) among the recorded requests.
std::vector<RecordedRequest> WritesOf(const std::vector<RecordedRequest>& record);
// The parameter registers `sim` was written (the key register left out).
std::set<int> ParamWrites(const SimulatorProcess& sim);

}  // namespace tarvo::test
