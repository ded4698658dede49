/*
 * Opens the line of a --address list, identifies each listed module, and runs a poller that reads
 * them in turn through a BusPollPlan. Open must succeed before StartPolling, EntryOf or
 * WidestChannels, since the plan is built only at its end. StopPolling, also run by the
 * destructor, pauses the poller, sets the master's abort and discards the poller. When a recorder
 * is asked for, each online module gets a decoder of its own and the first module kept gives the
 * general one.
 */
#include "BusSession.h"

#include <algorithm>

#include "CliRecorder.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "texts/BusTexts.h"
#include "texts/ConnectTexts.h"

namespace tarvo::cli {

BusSession::BusSession(const CliRequest& request) : request_(request), session_(request) {}

BusSession::~BusSession() {
    // Polling is stopped before any member is destroyed, so the poller never outlives the session
    // whose master it reads.
    StopPolling();
}

int BusSession::Open(SignalContext& context) {
    // The master is handed to the signal context before the line is opened.
    context.SetMaster(&session_.Master());
    QString message;
    if (const int code = session_.OpenBus(&message); code != kExitDone)
        return Fail(request_, code, message);
    std::vector<BusPollEntry> entries;
    bool anyOnline = false;
    for (const uint8_t slave : request_.moduleAddresses) {
        // A cancel between two modules ends the open with kExitCancelled.
        if (context.Cancelled()) return Fail(request_, kExitCancelled, {});
        BusModule module;
        BusPollEntry entry;
        int32_t connected = 0;
        if (!StartBusEntry(session_.Master(), &session_, slave, context, &module, &entry,
                           &connected)) {
            // A cancel during identification is told from a failed identification by its connect
            // result.
            if (connected == kConnectCancelled) return Fail(request_, kExitCancelled, {});
            // Another device, or a module that cannot be described: not polled.
            PrintErr(CliText("BusSession", "地址%1：%2")
                         .arg(slave)
                         .arg(QString::fromStdString(ConnectResultText(connected, module.info))));
            continue;
        }
        if (entry.state != BusModuleState::Online)
            PrintErr(CliText("BusSession", "地址%1：%2")
                         .arg(slave)
                         .arg(QString::fromStdString(BusStateSentence(entry))));
        // A module found but not online is still kept and put into the plan; only when no module
        // at all is online does Open fail.
        anyOnline = anyOnline || entry.state == BusModuleState::Online;
        if (request_.recorder && entry.state == BusModuleState::Online) {
            // The places of the module's own catalogue.
            ParamIndexScope scope(module.catalogue);
            request_.recorder->SetSlaveDecoder(
                slave, TransactionDecoder(module.info.firmware, module.info.channelCount,
                                          module.info.decimals.data(),
                                          TransactionDecoder::IndexDecimals()));
        }
        modules_.push_back(std::move(module));
        entries.push_back(entry);
    }
    // Example: --address 1-3 with only address 2 online still opens; none online gives kExitModule
    // naming the count of listed addresses.
    if (!anyOnline)
        return Fail(
            request_, kExitModule,
            CliText("BusSession", "未找到仪表（%1个地址）").arg(request_.moduleAddresses.size()));
    // The record's entries are written as they come from now on.
    if (request_.recorder) {
        // modules_ is not empty here, since at least one module was online; the first kept module
        // gives the decoder whatever its state.
        const ModuleInfo& first = modules_.front().info;
        ParamIndexScope scope(modules_.front().catalogue);
        request_.recorder->SetDecoder(TransactionDecoder(first.firmware, first.channelCount,
                                                         first.decimals.data(),
                                                         TransactionDecoder::IndexDecimals()));
    }
    // The plan is built last, from the entries in the order of the list, and is what StartPolling
    // and the accessors use.
    plan_ = std::make_unique<BusPollPlan>(request_.line, entries);
    return kExitDone;
}

void BusSession::StartPolling(uint16_t intervalMs) {
    // A new poller each time, fed the idle event and the queue the caller takes messages from.
    poller_ = std::make_unique<TReadMeasurementThread>(&idle_, &queue_);
    PollSettings settings;
    settings.Master = &session_.Master();
    settings.PollInterval = intervalMs;
    settings.Targets = plan_->Targets();
    settings.Plan = plan_.get();
    poller_->ConfigurePolling(settings);
    poller_->Start();
}

void BusSession::StopPolling() {
    if (!poller_) return;
    // A read under way may end as it would; one still unanswered after its
    // time-out is cut by the abort.
    poller_->PausePolling(request_.line.timeoutMs + 50);
    session_.Master().SetAbort(true);
    poller_->Terminate();
    // Reset makes a second call, such as the destructor's after the command's own, return at once.
    poller_.reset();
}

// Needs Open to have succeeded, since plan_ is null before; the plan's own return value is not
// looked at and the entry starts default-constructed.
BusPollEntry BusSession::EntryOf(uint8_t slave) const {
    BusPollEntry entry;
    plan_->EntryOf(slave, &entry);
    return entry;
}

// Counts modules of every state; 0 for a plan without entries.
int BusSession::WidestChannels() const {
    int widest = 0;
    for (const BusPollEntry& entry : plan_->Entries())
        widest = std::max<int>(widest, entry.module.channelCount);
    return widest;
}

}  // namespace tarvo::cli
