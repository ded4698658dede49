/*
 * Acts as a second master: every period it builds a read-input-registers request for the next
 * module address and has the responder answer it without recording it. Next restarts the period
 * and returns both the encoded request and the reply.
 */
#include "ForeignMaster.h"

#include "SlaveCrc.h"

namespace tarvo::sim {
namespace {

// Input registers 0-15: the first eight live values, as a PLC polls them.
constexpr uint16_t kFirstRegister = 0;
constexpr uint16_t kRegisterCount = 16;

}  // namespace

int ForeignMaster::MsUntilDue(int64_t nowMs) const {
    return dueMs_ > nowMs ? static_cast<int>(dueMs_ - nowMs) : 0;
}

uint8_t ForeignMaster::NextAddress() {
    const std::vector<uint8_t> addresses = bus_->Addresses();
    if (addresses.empty()) return 1;
    for (uint8_t address : addresses)
        if (address > lastAddress_) return lastAddress_ = address;
    return lastAddress_ = addresses.front();
}

ForeignExchange ForeignMaster::Next(int64_t nowMs) {
    dueMs_ = nowMs + periodMs_;
    const SlaveRequest request{NextAddress(), kFnReadInput, kFirstRegister, kRegisterCount, {}};
    ForeignExchange exchange;
    // Start and count go high byte first, and the CRC is appended after them.
    exchange.request = {request.address,
                        request.function,
                        static_cast<uint8_t>(request.start >> 8),
                        static_cast<uint8_t>(request.start & 0xFF),
                        static_cast<uint8_t>(request.count >> 8),
                        static_cast<uint8_t>(request.count & 0xFF)};
    AppendCrc(&exchange.request);
    exchange.reply = responder_->AnswerUnrecorded(request, nowMs / 1000.0, line_);
    return exchange;
}

}  // namespace tarvo::sim
