#pragma once
// The record of a commissioning run over several modules (giving addresses,
// applying a file, checking against a file): one row per module, kept as CSV
// for machines and HTML for people. A row says success only when every value
// it claims was read back.

#include <cstdint>
#include <string>
#include <vector>

#include "module/AssignAddress.h"
#include "module/ChannelHealth.h"
#include "module/LineApply.h"
#include "module/LineChange.h"

namespace tarvo {

enum class BatchKind { Assign, Apply, Check };

struct BatchRow {
    uint8_t addressBefore = 0;
    uint8_t addressAfter = 0;  // equal to addressBefore unless an assign moved it
    std::string identity;      // empty when the module could not be identified
    int32_t firmware = 0;
    int channels = 0;
    std::string fileName;  // apply / check: the file's name, and its SHA-256 in hex
    std::string fileSha256;
    int written = 0;    // writes that went out and were answered
    int confirmed = 0;  // of those, read back equal
    int differing = 0;  // check: differences; apply: values still differing afterwards
    // The channels that showed a special value when read once at the end of
    // the module's work; `healthRead` false when that read failed or was not
    // made (the module lost), so "none seen" and "not looked" stay apart.
    bool healthRead = false;
    std::vector<ChannelMark> specialChannels;
    std::string startedAt;  // ISO 8601 with offset
    std::string endedAt;
    bool success = false;
    std::string result;  // the outcome in the front's words
};

struct BatchRecord {
    BatchKind kind = BatchKind::Apply;
    std::string startedAt;
    std::string endedAt;
    std::vector<BatchRow> rows;
};

// The row of an address assignment (with or without a move to another
// rate or parity): success only when the module was proven at its target
// and silent where it was. The address write counts as written, and as
// confirmed only when so proven.
BatchRow BatchRowOfAssign(uint8_t from, const AssignOutcome& outcome);

// Adds a move of the module at `address` to another rate or parity to its
// row (`assigned`: the row already holds the assignment that brought it to
// `address`; else the row is the move's alone): the rows written count,
// and as confirmed only when the module was proven at the new settings and
// silent at the old; the row succeeds only when all of it did.
void AddLineChange(uint8_t address, const LineChangeOutcome& outcome, bool assigned, BatchRow* row);
// Where the module of a move answers now (at the port's `lineNow`): its
// address when proven at the new settings, or when nothing was written and
// it answered; 0 otherwise.
uint8_t MovedModuleAddress(uint8_t address, const LineChangeOutcome& outcome);

// Where the module of an assignment answers now, as far as it was proven
// (its old address when nothing was written, its target when proven
// there); 0 when it answers nowhere known (lost, garbled, never found).
uint8_t AssignedModuleAddress(uint8_t from, const AssignOutcome& outcome);

// Reads the channel health of the row's module once at `link.slave` into
// the row (healthRead false when the read failed or was cancelled).
void ReadRowHealth(const ModuleLink& link, BatchRow* row);

// The row of a module of ApplyFileToModules (kind Apply) or
// CheckModulesAgainstFile (kind Check). Apply: success only when every
// planned write was read back equal and nothing differs afterwards; check:
// when nothing differs.
BatchRow BatchRowOfLineModule(BatchKind kind, const LineModuleOutcome& outcome);

// Whether the module of a line outcome is known to answer, so that its
// channels are worth reading at the end of its work: identified, and not
// lost to a time-out half way.
bool LineModuleAnswers(const LineModuleOutcome& outcome);

// "assign", "apply", "check": the CSV's operation column.
const char* BatchKindWord(BatchKind kind);

// The record as CSV: a header line, then one row per module; UTF-8 with a
// byte-order mark, CRLF line ends, fields quoted where they must be, and a
// text from a module or a file that a spreadsheet would take for a formula
// (=, +, -, @ first) led by an apostrophe.
std::string BatchRecordCsv(const BatchRecord& record);

}  // namespace tarvo
