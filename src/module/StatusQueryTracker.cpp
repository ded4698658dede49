/*
 * Keeps one flag per slave. A function-102 write to the key register sets the flag when it
 * succeeded with the status query key and clears it otherwise. The next function-103 read uses up
 * the flag and learns from it whether its values are status words.
 */
#include "StatusQueryTracker.h"

#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {

bool StatusQueryTracker::Take(const TransactionRecord& record) {
    // Background transactions and records that are no transaction are skipped, so they neither set
    // nor use up the flag.
    if (record.kind != RecordKind::Transaction || record.background) return false;
    bool& queried = queried_[record.slave];
    if (record.function == 102 && record.start == kKeyRegister) {
        queried = record.result == 0 && record.valueCount > 0 &&
                  record.values[0] == KeyValue(StatusQueryKey());
        return false;
    }
    if (record.function != 103) return false;
    const bool status = queried;
    queried = false;
    return status;
}

}  // namespace tarvo
