// tarvo-sim: a simulated module, or a line of several, on a pseudo-terminal
// or behind a TCP port, for trying and testing the tool without hardware.
// See --help.

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "LineServing.h"
#include "PortLink.h"
#include "PseudoTerminal.h"
#include "RequestRecorder.h"
#include "SimOptions.h"
#include "SlaveResponder.h"
#include "SlaveServer.h"
#include "TcpSlaveServer.h"
#include "serial/PortNames.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
    g_stop = 1;
}

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: poll must return at once so the loop sees the flag.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A mask inherited from whatever started it must not keep it running.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, s);
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvo-sim: %s\n", message.c_str());
    return 1;
}

int ServeTcp(const tarvo::sim::SimOptions& options, tarvo::sim::IFrameResponder* responder,
             const tarvo::sim::ServerExtras& extras) {
    using namespace tarvo::sim;
    TcpListener listener;
    std::string error;
    if (!listener.Listen(options.bindAddress, options.tcpPort, &error)) return Fail(error);
    const bool v6 = options.bindAddress.find(':') != std::string::npos;
    std::printf("tcp %s:%d\n", (v6 ? "[" + options.bindAddress + "]" : options.bindAddress).c_str(),
                listener.Port());
    std::fflush(stdout);
    TcpSlaveServer server(&listener, responder, options.silenceMs, options.modbusTcp,
                          options.LineSettings(), extras);
    server.Run(&g_stop);
    return 0;
}

int ServePty(const tarvo::sim::SimOptions& options, tarvo::sim::IFrameResponder* responder,
             tarvo::sim::ServerExtras extras) {
    using namespace tarvo::sim;
    std::string error;
    PseudoTerminal pty;
    if (!pty.Open(&error)) return Fail(error);
    PortLink link;
    const std::string folder =
        options.linkFolder.empty() ? tarvo::PortLinkFolder() : options.linkFolder;
    if (options.link && !link.Create(folder, options.portNumber, pty.DevicePath(), &error))
        return Fail(error);

    std::printf("device %s\n", pty.DevicePath().c_str());
    if (options.link) std::printf("link %s\n", link.Path().c_str());
    std::fflush(stdout);

    // On a line each module hears only its own settings; the server lets
    // every request through to them.
    LineOptions serverLine = options.line;
    if (options.LineMode()) serverLine.settings.reset();
    extras.dropUnread = [&pty] { pty.DropUnread(); };
    SlaveServer server(pty.Fd(), responder, options.silenceMs, serverLine, extras);
    server.Run(&g_stop);
    link.Remove();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvo::sim;
    SimOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error)) return Fail(error);
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    InstallStopHandlers();
    if (options.exitWithParent) {
        const pid_t parent = getppid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have gone before the request took effect.
        if (getppid() != parent) return Fail("the program that started it has ended");
    }

    // Paced replies sleep a byte time at a time (22 us at 500000 bit/s);
    // the default 50 us timer slack would stretch them.
    if (options.line.pace) prctl(PR_SET_TIMERSLACK, 1UL);

    RequestRecorder recorder;
    if (!options.recordPath.empty() && !recorder.Open(options.recordPath, &error))
        return Fail(error);
    RequestRecorder* const record = options.recordPath.empty() ? nullptr : &recorder;
    SimulatedModule module(options.module);
    FaultInjector faults(options.faults);
    SlaveResponder oneModule(&module, &faults, record);
    LineServing line(options, record, stdout);
    if (options.LineMode() && !line.Open(options, &error)) return Fail(error);
    IFrameResponder* const responder = options.LineMode() ? line.Responder() : &oneModule;
    ServerExtras extras = line.Extras();
    std::fputs(line.Modules().c_str(), stdout);
    if (options.tcpPort >= 0) return ServeTcp(options, responder, extras);
    return ServePty(options, responder, extras);
}
