/*
 * Turns the outcomes of address assignments, line changes and per-module apply or check runs into
 * batch rows, tells from each outcome where its module can now be found, and writes the record as
 * CSV. A row's success rests on each outcome's proof: kAssignOk, kLineChangeOk, or a confirmed
 * outcome with no unconfirmed write. Texts from modules and files pass a formula guard before CSV
 * quoting.
 */
#include "BatchRecord.h"

#include <algorithm>

#include "measurement/CsvText.h"
#include "modbus/Modbus.h"

namespace tarvo {
namespace {

// A module's identity or a file's name as a field: one that a spreadsheet
// would read as a formula is kept as text.
std::string TextField(const std::string& text) {
    // Example: "-12" goes to CsvField as "'-12", so a spreadsheet shows it as text.
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        return CsvField("'" + text);
    return CsvField(text);
}

}  // namespace

const char* BatchKindWord(BatchKind kind) {
    switch (kind) {
        case BatchKind::Assign:
            return "assign";
        case BatchKind::Apply:
            return "apply";
        case BatchKind::Check:
            return "check";
    }
    // Reached only for a value outside the three kinds; the operation column is then empty.
    return "";
}

BatchRow BatchRowOfAssign(uint8_t from, const AssignOutcome& outcome) {
    BatchRow row;
    row.addressBefore = from;
    // Once written the module holds the target, proven or not.
    row.addressAfter = outcome.written ? outcome.to : from;
    // Identity fields are filled only when a firmware above zero was read before the write.
    if (outcome.before.firmware > 0) {
        row.identity = IdentityText(outcome.before);
        row.firmware = outcome.before.firmware;
        row.channels = outcome.before.channelCount;
    }
    row.success = outcome.result == kAssignOk;
    row.written = outcome.written ? 1 : 0;
    row.confirmed = row.success ? 1 : 0;
    return row;
}

uint8_t AssignedModuleAddress(uint8_t from, const AssignOutcome& outcome) {
    if (outcome.result == kAssignOk) return outcome.to;
    // Without a write, an identified module still sits at the old address, unless replies were
    // garbled or the run stopped; an unproven write gives 0.
    const bool atOld = !outcome.written && outcome.before.firmware > 0 &&
                       outcome.result != kAssignCollision && outcome.result != kAssignCancelled;
    return atOld ? from : 0;
}

void AddLineChange(uint8_t address, const LineChangeOutcome& outcome, bool assigned,
                   BatchRow* row) {
    const bool proven = outcome.result == kLineChangeOk;
    // Without an assignment the row is reset and starts with success true, so that the move's
    // proof alone decides it.
    if (!assigned) {
        *row = BatchRow{};
        row->addressBefore = row->addressAfter = address;
        row->success = true;
        if (outcome.before.firmware > 0) {
            row->identity = IdentityText(outcome.before);
            row->firmware = outcome.before.firmware;
            row->channels = outcome.before.channelCount;
        }
    }
    // Counts add to an assignment's row; success can only fall from true to false here.
    row->written += outcome.written;
    if (proven) row->confirmed += outcome.written;
    row->success = row->success && proven;
}

uint8_t MovedModuleAddress(uint8_t address, const LineChangeOutcome& outcome) {
    if (outcome.result == kLineChangeOk) return address;
    // As for assignments: nothing written and identified means still at `address`.
    const bool untouched = outcome.written == 0 && outcome.before.firmware > 0 &&
                           outcome.result != kLineChangeCollision &&
                           outcome.result != kLineChangeCancelled;
    return untouched ? address : 0;
}

void ReadRowHealth(const ModuleLink& link, BatchRow* row) {
    // The row's channel count bounds the read.
    row->healthRead = ReadChannelHealth(link, static_cast<uint8_t>(row->channels),
                                        &row->specialChannels, nullptr) == kConfigOk;
}

BatchRow BatchRowOfLineModule(BatchKind kind, const LineModuleOutcome& outcome) {
    BatchRow row;
    row.addressBefore = row.addressAfter = outcome.address;
    if (outcome.info.channelCount > 0) {
        row.identity = IdentityText(outcome.info);
        row.firmware = outcome.info.firmware;
        row.channels = outcome.info.channelCount;
    }
    row.written = outcome.Written();
    row.confirmed = outcome.Confirmed();
    row.differing = int(outcome.differences.size());
    row.startedAt = outcome.startedAt;
    row.endedAt = outcome.endedAt;
    // The outcome's word alone is not trusted: every write must have been
    // read back equal.
    const bool confirmed = outcome.result == LineModuleResult::Confirmed;
    if (kind == BatchKind::Check)
        row.success = confirmed && outcome.differences.empty();
    else
        row.success =
            confirmed && outcome.report.result == kConfigOk && outcome.Unconfirmed().empty();
    return row;
}

bool LineModuleAnswers(const LineModuleOutcome& outcome) {
    if (outcome.info.channelCount == 0 || outcome.result == LineModuleResult::Unread ||
        outcome.result == LineModuleResult::Cancelled)
        return false;
    // Only a module lost to a line time-out is taken as not answering among identified, finished
    // outcomes.
    return !(outcome.failure.kind == ReadFailureKind::Line &&
             outcome.failure.lineResult == kResultTimeout);
}

std::string BatchRecordCsv(const BatchRecord& record) {
    // The byte-order mark leads the text so spreadsheets read it as UTF-8.
    std::string csv = kUtf8Bom;
    csv +=
        "operation,address_before,address_after,identity,firmware,channels,file,file_sha256,"
        "written,confirmed,differing,channel_health,started,ended,success,result\r\n";
    for (const BatchRow& r : record.rows) {
        // Health: "ok" when read and no channel shows a special value, empty
        // when not read.
        const std::string health =
            !r.healthRead
                ? std::string()
                : (r.specialChannels.empty() ? "ok" : ChannelMarksCode(r.specialChannels));
        // Fields follow the header's order; identity, file name and result get the formula guard,
        // while hash, health and times are only quoted.
        csv += std::string(BatchKindWord(record.kind)) + ',' + std::to_string(r.addressBefore) +
               ',' + std::to_string(r.addressAfter) + ',' + TextField(r.identity) + ',' +
               std::to_string(r.firmware) + ',' + std::to_string(r.channels) + ',' +
               TextField(r.fileName) + ',' + CsvField(r.fileSha256) + ',' +
               std::to_string(r.written) + ',' + std::to_string(r.confirmed) + ',' +
               std::to_string(r.differing) + ',' + CsvField(health) + ',' + CsvField(r.startedAt) +
               ',' + CsvField(r.endedAt) + ',' + (r.success ? "yes" : "no") + ',' +
               TextField(r.result) + "\r\n";
    }
    return csv;
}

}  // namespace tarvo
