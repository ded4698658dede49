#pragma once
// Writing one parameter and reading it back: the unit of every write the
// tool makes on the user's behalf outside the pages (restoring a file, the
// command-line write).

#include <cstdint>

#include "module/ConfigTypes.h"

namespace tarvo {

constexpr int32_t kWriteVerified = 1;         // written and read back equal
constexpr int32_t kWriteUnverified = 2;       // written; no read-back was asked for
constexpr int32_t kWriteNotReadBack = 3;      // written; the read-back was cancelled
constexpr int32_t kWriteKeyFailed = -1;       // the access code write failed: nothing written
constexpr int32_t kWriteValueFailed = -2;     // the module refused or did not answer the write
constexpr int32_t kWriteReadBackFailed = -3;  // written, but the read-back failed
constexpr int32_t kWriteMismatch = -4;        // written, but the module holds another value
// The write went out, but a cancel came before the module's answer: the
// module may hold the new value.
constexpr int32_t kWriteSentUnconfirmed = -5;
// Cancelled before the value went out: nothing written.
constexpr int32_t kWriteCancelled = -6;

struct WriteOutcome {
    int32_t result = 0;
    float value = 0.0f;     // the value written
    float readBack = 0.0f;  // valid for kWriteVerified and kWriteMismatch
    // kWriteKeyFailed, kWriteValueFailed, kWriteReadBackFailed: the master's
    // result code of the failed transaction (16, a time-out, when it gave none).
    int32_t lineResult = 0;
};

// Writes the access code to the key register, `value` to parameter `address`
// and, when `verify`, reads it back: equal when it is the same float.
// Without `writeKey` the access code is taken as written already: the key
// register keeps it until another key is written (reads and writes of
// parameters leave it), so a run of writes needs it once, before its first.
WriteOutcome WriteParamVerified(const ModuleLink& link, int32_t address, float value, bool verify,
                                bool writeKey = true);

// True when `outcome` means the module took the value (verified or not).
inline bool WriteTookEffect(const WriteOutcome& outcome) {
    return outcome.result == kWriteVerified || outcome.result == kWriteUnverified ||
           outcome.result == kWriteNotReadBack;
}

}  // namespace tarvo
