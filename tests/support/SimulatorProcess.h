#pragma once
// Runs the simulated module (tarvo-sim) as a child process for end-to-end
// tests: its link lives in a private temporary folder, its request record is
// read back as structs, and it is stopped with SIGTERM like a user would.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tarvo::test {

// One line of the request record.
struct RecordedRequest {
    double t = 0;           // seconds since the simulator started
    int addr = 0;           // slave address of the request
    int fn = 0;             // function code
    int start = 0;          // first register
    int count = 0;          // number of registers
    bool hasValue = false;  // a write: `value` holds its first value
    double value = 0;
    std::vector<double> values;  // all written values when more than one
    // On a line of several modules: the settings it was sent at ("19200,8E1")
    // and the numbers of the modules that took it.
    std::string line;
    std::vector<int> modules;
};

class SimulatorProcess {
  public:
    // Port number of the link; above the fixed ranges 1-96 of real devices.
    static constexpr int kPortNumber = 100;

    SimulatorProcess();
    // Stops the simulator when still running and removes the temporary folder.
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // Starts tarvo-sim with `arguments` (module and fault options) plus its
    // link folder, port number and record file, and waits for it to report
    // its device (at most 30 s, a hang detector). A line (--module or
    // --no-modules among the arguments) takes its commands on standard input
    // (--control -) unless the arguments name another channel. False, with
    // the reason in `error`, on failure.
    bool Start(const std::vector<std::string>& arguments, std::string* error = nullptr);

    // Sends SIGTERM and waits for the end (at most 30 s, a hang detector;
    // then SIGKILL). True when it exited with status 0.
    bool Stop();
    // Freezes the simulator (SIGSTOP): the module falls silent, its port
    // stays; Resume (SIGCONT) lets it answer again.
    void Freeze();
    void Resume();

    // With --tcp among the arguments: the TCP port it serves on (the one the
    // system picked for --tcp 0); 0 otherwise.
    int TcpPort() const { return tcpPort_; }
    // The pty device the simulator serves, e.g. /dev/pts/3.
    const std::string& DevicePath() const { return devicePath_; }
    // The link com100 to it, inside ConfigHome()/tarvo-max/ports.
    const std::string& LinkPath() const { return linkPath_; }
    // Use as XDG_CONFIG_HOME so the tool's port list shows the link.
    const std::string& ConfigHome() const { return configHome_; }
    // Sets XDG_CONFIG_HOME of this process to ConfigHome(), so that port
    // number kPortNumber opens the simulator.
    void ExportConfigHome() const;

    // A line's command ("silent 5", "replace 3,firmware=134", "list"; see
    // tarvo-sim --help), answered once the simulator has it in force. True
    // for "ok"; `answer` gets every line of the answer, the last one "ok" or
    // "error: REASON".
    bool Command(const std::string& command, std::string* answer = nullptr);

    // Every request the simulator has taken so far, in order. A request is
    // recorded before its reply is sent, so all requests of a finished
    // transaction are there.
    std::vector<RecordedRequest> ReadRecord() const;

  private:
    // Writes the state of a simulator that did not end to stderr.
    void ReportHang() const;
    bool ReadStartLines(std::string* error);
    // The next line of the simulator's output, waiting up to `limit`; false
    // when it ended or said nothing.
    bool ReadLine(std::chrono::steady_clock::duration limit, std::string* line);

    pid_t pid_ = -1;
    bool frozen_ = false;  // stopped by Freeze and not resumed
    int outputFd_ = -1;
    int inputFd_ = -1;    // the simulator's standard input
    std::string output_;  // read from it, not yet a whole line
    std::string configHome_;
    std::string recordPath_;
    std::string devicePath_;
    std::string linkPath_;
    int tcpPort_ = 0;
};

// Parses one line of the record; false when it is not one.
bool ParseRecordLine(const std::string& line, RecordedRequest* request);

}  // namespace tarvo::test
