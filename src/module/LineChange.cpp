#include "LineChange.h"

#include "module/BusModule.h"
#include "module/LimitedCaller.h"
#include "module/LineMaster.h"
#include "module/LineRows.h"
#include "module/ModuleProbe.h"
#include "module/ParamWriteVerify.h"

namespace tarvo {
namespace {

// Writes one communication row at the module's settings now. It answers
// at those settings and hears only the new ones afterwards, so there is no
// read-back: the proof is the identity at the new settings.
bool WriteLineRow(TModbusMaster& master, ICaller* caller, const LineChangeRequest& request,
                  int32_t row, int option, LineChangeOutcome* out) {
    const ModuleLink link{master, caller, request.address, request.accessCode};
    const WriteOutcome write = WriteParamVerified(link, row, float(option), false);
    if (!WriteTookEffect(write)) {
        out->lineResult = write.lineResult;
        out->result = kLineChangeWriteFailed;
        return false;
    }
    ++out->written;
    return true;
}

// Reopens the port at `line`; false (with the result set) when it would not.
bool Reopen(TModbusMaster& master, const BusLine& line, LineChangeOutcome* out) {
    if (OpenBusLine(master, line) >= 0) return true;
    out->result = kLineChangeReopenFailed;
    return false;
}

}  // namespace

LineChangeOutcome FollowToNewLine(TModbusMaster& master, ICaller* caller, const BusLine& line,
                                  const LineChangeRequest& request, IOperationContext& context) {
    LineChangeOutcome out;
    out.lineNow = out.newLine = line;
    if (request.rate != 0) out.newLine.format.baudRate = request.rate;
    if (request.parity) out.newLine.format.parity = *request.parity;
    const LineFormat& from = line.format;
    const LineFormat& to = out.newLine.format;
    if (line.link != LinkKind::Serial) return out.result = kLineChangeGateway, out;
    if (RateOption(to.baudRate) < 0) return out.result = kLineChangeNoSuchRate, out;
    if (to == from) return out.result = kLineChangeUnchanged, out;

    // Exactly one module at the address.
    const int32_t described =
        DescribeModuleAt(master, caller, request.address, &out.before, &out.lineResult);
    if (context.Cancelled() || master.Aborted()) return out.result = kLineChangeCancelled, out;
    if (described != kConnectOk) {
        out.result = out.lineResult == kResultCrc ? kLineChangeCollision : kLineChangeNoModule;
        return out;
    }

    // The parity first, answered at the old rate; then the rate, sent at
    // the old rate with the new parity (the order a restore writes them in).
    if (to.parity != from.parity) {
        if (!WriteLineRow(master, caller, request, kParityRow, ParityOption(to.parity), &out))
            return out;
        out.lineNow.format.parity = to.parity;
        if (!Reopen(master, out.lineNow, &out)) return out;
    }
    if (to.baudRate != from.baudRate) {
        if (!WriteLineRow(master, caller, request, kBaudRateRow, RateOption(to.baudRate), &out))
            return out;
        out.lineNow = out.newLine;
        if (!Reopen(master, out.lineNow, &out)) return out;
    }

    // The same module at the new settings.
    if (DescribeModuleAt(master, caller, request.address, &out.after, &out.lineResult) !=
        kConnectOk) {
        out.result = out.after.firmware < 0 && master.Received() == 0 ? kLineChangeSilentAtNew
                                                                      : kLineChangeOtherAtNew;
        return out;
    }
    if (!SameModule(out.after, out.before)) return out.result = kLineChangeOtherAtNew, out;

    // Nothing left at the old settings, and which other modules stay there.
    if (!Reopen(master, line, &out)) return out;
    LimitedCaller probe(caller, SilenceProofLimits(line));
    const bool oldAnswers = AnswersAt(master, &probe, request.address);
    for (const uint8_t other : request.others)
        if (other != request.address && AnswersAt(master, &probe, other))
            out.othersAtOld.push_back(other);
    if (!Reopen(master, out.newLine, &out)) return out;
    out.result = oldAnswers ? kLineChangeOldStillAnswers : kLineChangeOk;
    return out;
}

}  // namespace tarvo
