/*
 * Writes the transaction records to a CSV or capture file. It writes either the rows the model
 * currently shows or every record it holds. The file is opened, given one Add per record in order,
 * then committed. False comes back when Open or Commit fails, with the failure filled in.
 */
#include "TransactionExport.h"

#include <memory>

#include "TransactionModel.h"
#include "modbus/TransactionRing.h"
#include "record/RecordCaptureFile.h"
#include "record/RecordCsvFile.h"

namespace tarvo {

bool ExportTransactions(const QString& path, ExportFormat format, bool shownOnly,
                        const TransactionModel& model, const TransactionRing& ring,
                        FileFailure* failure) {
    std::unique_ptr<RecordFile> file;
    // Any format other than Csv produces a capture file.
    if (format == ExportFormat::Csv)
        file = std::make_unique<RecordCsvFile>();
    else
        file = std::make_unique<RecordCaptureFile>();
    if (!file->Open(path, failure)) return false;
    // With shownOnly, the model's visible rows are used; otherwise every record the model holds.
    const size_t count = shownOnly ? size_t(model.rowCount()) : model.Held();
    std::vector<uint8_t> request, reply;
    for (size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i);
        const TransactionRecord& r = shownOnly ? model.RecordAt(row) : model.HeldAt(i);
        const bool status = shownOnly ? model.StatusWordsAt(row) : model.HeldStatusWords(i);
        // The two buffers are reused across records and emptied before each one.
        request.clear();
        reply.clear();
        // Frames the record no longer holds are left out (the CSV's hex
        // columns stay empty; the capture has no packet for them).
        if (!ring.FramesOf(r, &request, &reply)) request.clear(), reply.clear();
        // The record is decoded from the reply, which is empty when its frames are no longer held.
        file->Add(r, model.DecoderFor(r).Decode(r, status, &reply), request, reply);
    }
    return file->Commit(failure);
}

}  // namespace tarvo
