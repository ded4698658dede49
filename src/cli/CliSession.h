#pragma once
// One module on one line for the length of a command: the port, the master
// and what connecting found out. Errors come back as exit codes with the
// message for the user.

#include <QString>
#include <memory>
#include <vector>

#include "CliOptions.h"
#include "StderrLogSink.h"
#include "modbus/ModbusMaster.h"
#include "module/ConfigTypes.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"
#include "net/LinkPort.h"

namespace tarvo::cli {

// Whether `code` grants any access level (it matches an access code).
bool AccessCodeKnown(int32_t code);
// Why the port of `line` would not open, in the window's words, with the
// system's `systemReason`.
QString PortOpenMessage(const BusLine& line, const std::string& systemReason);

class CliSession;
// Why the status query of the parameter at `address` failed (QueryParamStatuses'
// kParamReadNoSuchRow or kParamReadStatusFailed).
QString StatusQueryFailureText(const CliSession& session, int32_t result, int32_t address);

class CliSession final : public ICaller {
  public:
    explicit CliSession(const CliRequest& request);
    ~CliSession() override;
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Finds the device of --port: kExitDone, or kExitModule with the reason
    // in `message`.
    int ResolvePort(QString* message);
    // Opens the port with the line options: kExitDone, or kExitModule with
    // the reason in `message`.
    int Open(QString* message);
    // Before the first request of a bus session (the port open): listens to
    // the line; another master or noise heard refuses the session
    // (kExitModule with what was heard in `message`) unless --force, which
    // only says it on stderr.
    int ListenBeforeFirstRequest(QString* message);
    // A bus session's start: Open, then ListenBeforeFirstRequest.
    int OpenBus(QString* message);
    // Open, then the connect sequence (identity, catalogue, channels,
    // decimals); with a code, the code is stored for the parameter reads.
    int Connect(IOperationContext& context, QString* message);

    TModbusMaster& Master() { return *master_; }
    const ModuleInfo& Info() const { return info_; }
    uint8_t Slave() const { return slave_; }
    // Turns to the module at `address` of the same line (save and report of
    // several modules); Connect then identifies that one.
    void SetSlave(uint8_t address) { slave_ = address; }
    // The device path (after ResolvePort); a COMn link resolved.
    const QString& Device() const { return device_; }
    // The port as the user typed it, which messages name: a COM number
    // means more to the user than the link it goes through. A gateway's
    // link name ("tcp://HOST:PORT").
    QString PortName() const { return QString::fromStdString(LinkName(request_.line)); }
    // Queries the status of each parameter at `addresses` and keeps it in the
    // index, as a page fill does (a value's text then shows the decimals the
    // module reports): kExitDone, or kExitModule with the reason.
    int QueryStatuses(const std::vector<int32_t>& addresses, QString* message);
    // The line as given, which a configuration file records.
    const BusLine& Line() const { return request_.line; }
    // What the first transaction that failed since `sequence` met; the
    // master's last result when the record holds none.
    QString FirstFailureSince(uint64_t sequence) const;
    // The failed transaction's reason, as the window's log names it; a lost
    // connection to a gateway, naming it.
    QString LineError() const;
    // The gateway ended the connection (a network link only).
    bool LinkDropped() const { return port_.Dropped(); }
    // Why the port would not open, in the window's words, with the system's
    // `systemReason`.
    QString PortOpenMessage(const std::string& systemReason) const;

    // The record's files and lines name what the module now is known to be
    // (its statuses included).
    void UpdateRecordNames();

  private:
    const CliRequest& request_;
    LinkPort port_;
    StderrLogSink log_;
    std::unique_ptr<TModbusMaster> master_;
    ModuleInfo info_;
    uint8_t slave_;
    QString device_;
};

}  // namespace tarvo::cli
