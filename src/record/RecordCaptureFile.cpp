/*
 * Writes transaction record entries as pcapng enhanced packet blocks after a header naming the
 * application.
 */
#include "RecordCaptureFile.h"

#include <QByteArray>

#include "CapturePackets.h"
#include "PcapngWriter.h"
#include "texts/RecordTexts.h"

namespace tarvo {

QByteArray RecordCaptureFile::Head() const {
    return PcapngHeader(QStringLiteral("tarvo-max"));
}

bool RecordCaptureFile::Add(const TransactionRecord& record, const std::vector<DecodedValue>&,
                            const std::vector<uint8_t>& request,
                            const std::vector<uint8_t>& reply) {
    // Transaction numbers 1 to 65535 tie each reply to its request.
    const auto transactionId = static_cast<uint16_t>((record.sequence - 1) % 0xFFFF + 1);
    for (const CapturePacket& p : CapturePacketsOf(record, request, reply, transactionId)) {
        if (!Write(PcapngPacket(p.wallMicros, p.bytes,
                                CaptureCommentText(record, p.request, p.crcOk))))
            return false;
        ++packets_;
    }
    // An entry that yields no packet still counts as an entry; packets_ counts only written
    // blocks.
    ++entries_;
    return true;
}

}  // namespace tarvo
