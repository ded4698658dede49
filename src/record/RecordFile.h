#pragma once
// The transaction record written to files, entry by entry, the same from the
// window's export and the command line's --record and --capture: a CSV file
// (UTF-8 with a byte-order mark, one row per entry) and a pcapng capture.
// Each is written whole: into a temporary beside the target, put in place by
// Commit; a named pipe or a device is written entry by entry as it comes
// (a capture read live through a FIFO).

#include <QString>
#include <memory>
#include <vector>

#include "files/OutputFile.h"
#include "modbus/TransactionRecord.h"
#include "module/TransactionDecoder.h"

class QByteArray;

namespace tarvo {

class RecordFile {
  public:
    RecordFile();
    virtual ~RecordFile();
    // Creates the temporary (or opens the stream) and writes the file's head.
    bool Open(const QString& path, FileFailure* failure, const OutputOptions& options = {});
    // One entry with its frames (empty when the record no longer holds them).
    virtual bool Add(const TransactionRecord& record, const std::vector<DecodedValue>& decoded,
                     const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) = 0;
    // Puts the file in place; false (and nothing in place) after any failure.
    bool Commit(FileFailure* failure);
    long Entries() const { return entries_; }

  protected:
    virtual QByteArray Head() const = 0;
    bool Write(const QByteArray& bytes);

    long entries_ = 0;

  private:
    OutputFile file_;
};

}  // namespace tarvo
