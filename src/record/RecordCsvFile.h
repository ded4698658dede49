#pragma once
// The transaction record as CSV: UTF-8 with a byte-order mark, CRLF line
// ends, the column names, then one row per entry.

#include "RecordFile.h"

namespace tarvo {

class RecordCsvFile final : public RecordFile {
  public:
    bool Add(const TransactionRecord& record, const std::vector<DecodedValue>& decoded,
             const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) override;

  private:
    QByteArray Head() const override;
};

}  // namespace tarvo
