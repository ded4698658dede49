#pragma once
// Writing the log window's transaction table to a file: the rows shown (the
// filters' choice) or every entry held, as CSV or as a pcapng capture, with
// the frames the master's record still holds.
#include <QString>

#include "files/FileFailure.h"

namespace tarvo {

class TransactionModel;
class TransactionRing;

enum class ExportFormat { Csv, Capture };

// True when written whole; else false with why in `failure`.
bool ExportTransactions(const QString& path, ExportFormat format, bool shownOnly,
                        const TransactionModel& model, const TransactionRing& ring,
                        FileFailure* failure);

}  // namespace tarvo
