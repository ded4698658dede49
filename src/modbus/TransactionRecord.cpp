#include "TransactionRecord.h"

#include "Modbus.h"

namespace tarvo {

RecordOutcome OutcomeOf(const TransactionRecord& record) {
    if (record.kind == RecordKind::LinkEvent) return RecordOutcome::Event;
    if (record.heard == HeardAs::RequestOnly) return RecordOutcome::NoReply;
    if (record.heard == HeardAs::ReplyOnly) return RecordOutcome::NoRequest;
    if (record.heard == HeardAs::Noise) return RecordOutcome::Noise;
    // Bytes that came unasked are a late reply (or noise); a damaged try
    // thrown away before the re-send keeps what was wrong with it.
    if (record.kind == RecordKind::Discarded && record.result == kResultOk)
        return RecordOutcome::LateDiscarded;
    // A gateway's exceptions speak of the gateway, not of the module.
    if (record.result == kResultGatewayNoPath) return RecordOutcome::GatewayNoPath;
    if (record.result == kResultGatewayNoAnswer) return RecordOutcome::GatewayNoAnswer;
    // Exception codes share the result codes' space (4 is also the abort):
    // only a reply that carried the code is an exception.
    if (record.exception != 0) return RecordOutcome::Exception;
    switch (record.result) {
        case kResultOk:
            return RecordOutcome::Ok;
        case kResultTimeout:
            return RecordOutcome::Timeout;
        case kResultCrc:
            return RecordOutcome::CrcError;
        case kResultWrongFunction:
        case kResultWrongSlave:
        case kResultBadLength:
        case kResultBadFormat:
            return RecordOutcome::FrameError;
        case kResultAborted:
            return RecordOutcome::Ended;
        case kResultCancelled:
        case kResultCancelledUnanswered:
            return RecordOutcome::Cancelled;
        case kResultPortClosed:
            return RecordOutcome::LinkClosed;
        default:
            return RecordOutcome::Other;
    }
}

bool IsErrorRecord(const TransactionRecord& record) {
    const RecordOutcome outcome = OutcomeOf(record);
    // The run's end is no failure of the line.
    if (outcome == RecordOutcome::Ended) return false;
    if (outcome != RecordOutcome::Event) return outcome != RecordOutcome::Ok;
    return record.event == LinkEvent::LinkLost || record.event == LinkEvent::PortVanished ||
           record.event == LinkEvent::Reconnecting;
}

}  // namespace tarvo
