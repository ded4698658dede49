#pragma once
// The record of a commissioning run over several modules (giving addresses,
// applying a file, checking against a file): one row per module, kept as CSV
// for machines and HTML for people. A row says success only when every value
// it claims was read back.

#include <cstdint>
#include <string>
#include <vector>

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
    // Channels that showed a special value (-88888 off, -99999 under range,
    // 99999 over range) when last read: "2:off 5:over"; empty when none.
    std::string channelHealth;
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

}  // namespace tarvo
