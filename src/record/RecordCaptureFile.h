#pragma once
// The transaction record as a pcapng capture (see CapturePackets.h).

#include "RecordFile.h"

namespace tarvo {

// Link events have no packet; an entry whose frames are gone neither.
class RecordCaptureFile final : public RecordFile {
  public:
    bool Add(const TransactionRecord& record, const std::vector<DecodedValue>& decoded,
             const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) override;
    long Packets() const { return packets_; }

  private:
    QByteArray Head() const override;
    long packets_ = 0;
};

}  // namespace tarvo
