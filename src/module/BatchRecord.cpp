#include "BatchRecord.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "measurement/CsvText.h"
#include "modbus/Modbus.h"

namespace tarvo {
namespace {

// A module's identity or a file's name as a field: one that a spreadsheet
// would read as a formula is kept as text.
std::string TextField(const std::string& text) {
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        return CsvField("'" + text);
    return CsvField(text);
}

constexpr char kHeader[] =
    "operation,address_before,address_after,identity,firmware,channels,file,file_sha256,"
    "written,confirmed,differing,channel_health,started,ended,success,result\r\n";
constexpr size_t kColumns = 16;

// The records of `csv`, each a list of its fields (quotes undone).
std::vector<std::vector<std::string>> CsvRecords(const std::string& csv) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        std::string& field = records.back().back();
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < csv.size() && csv[i + 1] == '"')
                field += csv[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            ++i;
            records.emplace_back(1);
        } else {
            field += c;
        }
    }
    if (records.back().size() == 1 && records.back().front().empty()) records.pop_back();
    return records;
}

// A text TextField kept from being a formula, as it was.
std::string TextOfField(const std::string& field) {
    if (field.size() > 1 && field.front() == '\'' &&
        std::string_view("=+-@").find(field[1]) != std::string_view::npos)
        return field.substr(1);
    return field;
}

bool KindOfWord(const std::string& word, BatchKind* kind) {
    for (const BatchKind k : {BatchKind::Assign, BatchKind::Apply, BatchKind::Check})
        if (word == BatchKindWord(k)) {
            *kind = k;
            return true;
        }
    return false;
}

bool WholeField(const std::string& field, long long low, long long high, long long* value) {
    char* end = nullptr;
    const long long n = std::strtoll(field.c_str(), &end, 10);
    if (field.empty() || *end != '\0' || n < low || n > high) return false;
    *value = n;
    return true;
}

bool HealthOfField(const std::string& field, BatchRow* row) {
    row->healthRead = !field.empty();
    if (field.empty() || field == "ok") return true;
    size_t at = 0;
    while (at < field.size()) {
        const size_t end = std::min(field.find(' ', at), field.size());
        const std::string mark = field.substr(at, end - at);
        const size_t colon = mark.find(':');
        long long channel = 0;
        if (colon == std::string::npos || !WholeField(mark.substr(0, colon), 1, 8, &channel))
            return false;
        const std::string kind = mark.substr(colon + 1);
        ChannelMark parsed{int(channel)};
        if (kind == "off")
            parsed.kind = ChannelSpecial::Off;
        else if (kind == "under")
            parsed.kind = ChannelSpecial::UnderRange;
        else if (kind == "over")
            parsed.kind = ChannelSpecial::OverRange;
        else
            return false;
        row->specialChannels.push_back(parsed);
        at = end + 1;
    }
    return true;
}

bool RowOfFields(const std::vector<std::string>& f, BatchRow* row) {
    long long n[7] = {};
    const bool numbers = WholeField(f[1], 0, 255, &n[0]) && WholeField(f[2], 0, 255, &n[1]) &&
                         WholeField(f[4], INT32_MIN, INT32_MAX, &n[2]) &&
                         WholeField(f[5], 0, 255, &n[3]) && WholeField(f[8], 0, INT32_MAX, &n[4]) &&
                         WholeField(f[9], 0, INT32_MAX, &n[5]) &&
                         WholeField(f[10], 0, INT32_MAX, &n[6]);
    if (!numbers || (f[14] != "yes" && f[14] != "no") || !HealthOfField(f[11], row)) return false;
    row->addressBefore = uint8_t(n[0]);
    row->addressAfter = uint8_t(n[1]);
    row->identity = TextOfField(f[3]);
    row->firmware = int32_t(n[2]);
    row->channels = int(n[3]);
    row->fileName = TextOfField(f[6]);
    row->fileSha256 = f[7];
    row->written = int(n[4]);
    row->confirmed = int(n[5]);
    row->differing = int(n[6]);
    row->startedAt = f[12];
    row->endedAt = f[13];
    row->success = f[14] == "yes";
    row->result = TextOfField(f[15]);
    return true;
}

}  // namespace

bool ParseBatchRecordCsv(const std::string& csv, BatchRecord* record) {
    const std::string body = csv.rfind(kUtf8Bom, 0) == 0 ? csv.substr(3) : csv;
    if (body.rfind(kHeader, 0) != 0) return false;
    const auto records = CsvRecords(body.substr(std::strlen(kHeader)));
    BatchRecord parsed;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& f = records[i];
        if (f.size() != kColumns) return false;
        BatchKind kind = BatchKind::Apply;
        if (!KindOfWord(f[0], &kind) || (i > 0 && kind != parsed.kind)) return false;
        parsed.kind = kind;
        BatchRow row;
        if (!RowOfFields(f, &row)) return false;
        parsed.rows.push_back(std::move(row));
    }
    if (!parsed.rows.empty()) {
        parsed.startedAt = parsed.rows.front().startedAt;
        parsed.endedAt = parsed.rows.back().endedAt;
    }
    *record = std::move(parsed);
    return true;
}

const char* BatchKindWord(BatchKind kind) {
    switch (kind) {
        case BatchKind::Assign:
            return "assign";
        case BatchKind::Apply:
            return "apply";
        case BatchKind::Check:
            return "check";
    }
    return "";
}

BatchRow BatchRowOfAssign(uint8_t from, const AssignOutcome& outcome) {
    BatchRow row;
    row.addressBefore = from;
    // Once written the module holds the target, proven or not.
    row.addressAfter = outcome.written ? outcome.to : from;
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
    const bool atOld = !outcome.written && outcome.before.firmware > 0 &&
                       outcome.result != kAssignCollision && outcome.result != kAssignCancelled;
    return atOld ? from : 0;
}

void AddLineChange(uint8_t address, const LineChangeOutcome& outcome, bool assigned,
                   BatchRow* row) {
    const bool proven = outcome.result == kLineChangeOk;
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
    row->written += outcome.written;
    if (proven) row->confirmed += outcome.written;
    row->success = row->success && proven;
}

uint8_t MovedModuleAddress(uint8_t address, const LineChangeOutcome& outcome) {
    if (outcome.result == kLineChangeOk) return address;
    const bool untouched = outcome.written == 0 && outcome.before.firmware > 0 &&
                           outcome.result != kLineChangeCollision &&
                           outcome.result != kLineChangeCancelled;
    return untouched ? address : 0;
}

void ReadRowHealth(const ModuleLink& link, BatchRow* row) {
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
    return !(outcome.failure.kind == ReadFailureKind::Line &&
             outcome.failure.lineResult == kResultTimeout);
}

std::string BatchRecordCsv(const BatchRecord& record) {
    std::string csv = kUtf8Bom;
    csv += kHeader;
    for (const BatchRow& r : record.rows) {
        // Health: "ok" when read and no channel shows a special value, empty
        // when not read.
        const std::string health =
            !r.healthRead
                ? std::string()
                : (r.specialChannels.empty() ? "ok" : ChannelMarksCode(r.specialChannels));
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
