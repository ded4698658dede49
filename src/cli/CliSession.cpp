/*
 * Holds one command's connection to a single module: the port, a Modbus master built on that port,
 * and the module facts that connecting gathers. Callers resolve and open the port with Open or
 * OpenBus, then Connect, and may query parameter statuses afterwards. Each step returns an exit
 * code and, on failure, puts the user's message in `message`. When a recorder is attached it
 * follows the master's transactions, and UpdateRecordNames gives it a decoder each time the
 * module's identity or decimals change. FirstFailureSince and LineError turn the master's record
 * and its last result into wording that names the link.
 */
#include "CliSession.h"

#include "CliRecorder.h"
#include "CliTexts.h"
#include "Console.h"
#include "ExitCodes.h"
#include "modbus/MasterTexts.h"
#include "module/LineMaster.h"
#include "module/OtherMaster.h"
#include "module/ParamRead.h"
#include "module/ParamStatus.h"
#include "paramdb/ParamDb.h"
#include "texts/BusTexts.h"
#include "texts/ConnectTexts.h"
#include "texts/LinkTexts.h"
#include "texts/PortOpenText.h"

namespace tarvo::cli {

// Sets the process-wide access code to `code` only long enough to read the level it grants, then
// puts the earlier code back, so a caller's stored code is unchanged. A code that grants level 0
// counts as unknown.
bool AccessCodeKnown(int32_t code) {
    const int32_t kept = ParamAccessCode();
    ParamSetAccessCode(code);
    const bool known = ParamAccessLevel() > 0;
    ParamSetAccessCode(kept);
    return known;
}

// `request_` is a reference, so the request must outlive the session. The target slave starts at
// the request's address and can be changed later with SetSlave.
CliSession::CliSession(const CliRequest& request) : request_(request), slave_(request.address) {
    // The master writes its frames to `port_`. It gets the stderr log only with verbose and no log
    // otherwise. Because `port_` and `log_` are declared before `master_`, both are built before
    // it and destroyed after it.
    master_ = MakeModuleMaster(&port_, nullptr, request.verbose ? &log_ : nullptr);
    master_->SetResultWording(LineResultText);
    // The recorder follows this master's transactions until the destructor detaches it.
    if (request_.recorder) request_.recorder->Attach(master_.get());
}

CliSession::~CliSession() {
    // The closing event is recorded only when the port is active, and before Close, so the record
    // shows the close while the master still exists.
    if (port_.Active()) master_->RecordLinkEvent(LinkEvent::PortClosed);
    port_.Close();
    // Detaching here means the recorder never holds the master after this session's members are
    // destroyed.
    if (request_.recorder) request_.recorder->Attach(nullptr);
}

// Called after Connect and after QueryStatuses, so the decoder uses the latest firmware, channel
// count and per-channel decimals.
void CliSession::UpdateRecordNames() {
    // On the main thread, which alone touches the parameter index here.
    if (request_.recorder)
        request_.recorder->SetDecoder(TransactionDecoder(info_.firmware, info_.channelCount,
                                                         info_.decimals.data(),
                                                         TransactionDecoder::IndexDecimals()));
}

int CliSession::ResolvePort(QString* message) {
    // An empty device means --port did not resolve. The message names the port as the user typed
    // it, not `device_`.
    device_ = QString::fromStdString(LineDevice(request_.line));
    if (!device_.isEmpty()) return kExitDone;
    *message = CliText("CliSession", "此串口无法打开！%1 不存在").arg(PortName());
    return kExitModule;
}

int CliSession::Open(QString* message) {
    // Resolving comes first, so a missing device never reaches OpenBusLine.
    if (const int resolved = ResolvePort(message); resolved != kExitDone) return resolved;
    // A negative result means the port did not open, and the message is built from the master's
    // last port error.
    if (OpenBusLine(*master_, request_.line) < 0) {
        *message = PortOpenMessage(master_->LastPortError());
        return kExitModule;
    }
    return kExitDone;
}

int CliSession::ListenBeforeFirstRequest(QString* message) {
    LineHeard heard;
    // There are three outcomes: a quiet line lets the session go on, a closed line fails, and
    // anything else is what was heard.
    const int32_t line = ListenForOtherMaster(port_, kListenBeforeFirstRequestMs, &heard);
    if (line == kLineQuiet) return kExitDone;
    if (line == kLineClosed) {
        *message = LineError();
        return kExitModule;
    }
    const QString said =
        QString::fromStdString(OtherMasterSentence(line, heard, kListenBeforeFirstRequestMs));
    // With --force, what was heard still goes to stderr and the session goes on.
    if (request_.force) {
        PrintErr(said);
        return kExitDone;
    }
    *message = said + CliText("CliSession", "；确认无误后可用 --force 继续");
    return kExitModule;
}

int CliSession::OpenBus(QString* message) {
    const int opened = Open(message);
    // The listening step runs only after the port has opened.
    return opened != kExitDone ? opened : ListenBeforeFirstRequest(message);
}

int CliSession::Connect(IOperationContext& context, QString* message) {
    if (const int opened = Open(message); opened != kExitDone) return opened;
    // The sequence is taken before connecting, so FirstFailureSince looks only at this connect's
    // transactions.
    const uint64_t connectStart = master_->Record().NextSequence();
    const int32_t connected = ConnectModule(*master_, this, Slave(), context, &info_);
    if (connected == kConnectCancelled) return kExitCancelled;
    if (connected != kConnectOk) {
        // A read that failed because of the cancel is the cancel.
        if (connected == kConnectReadError && context.Cancelled()) return kExitCancelled;
        const ConnectFailurePlace place{FirstFailureSince(connectStart).toStdString(),
                                        LinkName(request_.line), Slave()};
        *message = QString::fromStdString(ConnectResultText(connected, info_, &place));
        return kExitModule;
    }
    // The access code is stored only after a successful connect, so a failed connect leaves the
    // earlier code in force.
    if (request_.hasCode) ParamSetAccessCode(request_.code);
    UpdateRecordNames();
    return kExitDone;
}

int CliSession::QueryStatuses(const std::vector<int32_t>& addresses, QString* message) {
    size_t failedAt = 0;
    // `failedAt` starts at 0, so the first address is named unless QueryParamStatuses sets another
    // index.
    const int32_t queried = QueryParamStatuses(*master_, this, Slave(), addresses, &failedAt);
    if (queried != kParamsRead) {
        *message = StatusQueryFailureText(*this, queried, addresses[failedAt]);
        return kExitModule;
    }
    UpdateRecordNames();
    return kExitDone;
}

QString StatusQueryFailureText(const CliSession& session, int32_t result, int32_t address) {
    // The address is shown doubled, as the pages show it: address 20 prints as 40.
    return result == kParamReadNoSuchRow
               ? CliText("CliSession", "仪表没有地址%1的参数").arg(2 * address)
               : CliText("CliSession", "查询参数状态时发生错误：%1").arg(session.LineError());
}

// The text is the link's open-failure sentence, followed in parentheses by the link name and the
// system's reason.
QString PortOpenMessage(const BusLine& line, const std::string& systemReason) {
    return CliText("CliSession", "%1（%2：%3）")
        .arg(QString::fromStdString(LinkOpenFailureText(line, systemReason)),
             QString::fromStdString(LinkName(line)), QString::fromStdString(systemReason));
}

QString CliSession::PortOpenMessage(const std::string& systemReason) const {
    return tarvo::cli::PortOpenMessage(request_.line, systemReason);
}

QString CliSession::FirstFailureSince(uint64_t sequence) const {
    // Connecting goes on reading after a failed read (every channel's
    // decimals), so the master's last result may be a success.
    std::vector<TransactionRecord> entries;
    // SIZE_MAX puts no limit on how many records are copied.
    master_->Record().CopySince(sequence, &entries, SIZE_MAX);
    // Only transaction records count, and the earliest failure wins. Records of other kinds are
    // skipped.
    for (const TransactionRecord& r : entries) {
        if (r.kind == RecordKind::Transaction && r.result != kResultOk)
            return QString::fromStdString(LineResultText(r.result, LinkName(request_.line)));
    }
    return LineError();
}

QString CliSession::LineError() const {
    // A dropped gateway connection is reported before the master's last result.
    if (LinkDropped()) return QString::fromStdString(LinkLostText(request_.line));
    return QString::fromStdString(LineResultText(master_->Result(), LinkName(request_.line)));
}

}  // namespace tarvo::cli
