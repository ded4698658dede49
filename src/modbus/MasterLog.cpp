// What a foreground transaction shows: the status panel and the log lines.
#include <algorithm>
#include <cstdio>

#include "MasterTexts.h"
#include "ModbusMaster.h"

namespace tarvo {
namespace {

void AppendHex(std::string* text, const uint8_t* bytes, int count) {
    char hex[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
        text->append(hex, 3);
    }
}

}  // namespace

void TModbusMaster::LogRequest() {
    if (!log_) return;
    // What went on the wire: a link that wraps frames (Modbus TCP) sent its
    // own, without the RTU frame's CRC.
    const std::vector<uint8_t>& wire = port_->WireFrame(true);
    logText_.assign("TX:");
    // An access code: its bytes and the CRC over them stay out of the log.
    // A wrapping link's frame has its own header (7 bytes of MBAP for the
    // RTU frame's 1-byte address) and no CRC, so the value starts 6 later.
    constexpr int kSecretAt = 7;
    const uint8_t* bytes = wire.empty() ? txFrame_.data() : wire.data();
    const int length = wire.empty() ? requestLength_ : static_cast<int>(wire.size());
    const int secretAt = wire.empty() ? kSecretAt : kSecretAt + 6;
    const int shown = SecretRequest() ? std::min(secretAt, length) : length;
    AppendHex(&logText_, bytes, shown);
    for (int i = shown; i < length; ++i) logText_.append("** ");
    AppendLogLine(logText_, kBlue);
}

void TModbusMaster::LogReply() {
    if (!log_ || targetAddress_ == 0) return;
    // Raw bytes, untouched by the byte-order conversion of the RX frame, or
    // the frame a wrapping link took them from.
    logText_.assign("RX:");
    if (port_->DelimitsFrames()) {
        const std::vector<uint8_t>& wire = port_->WireFrame(false);
        AppendHex(&logText_, wire.data(), static_cast<int>(wire.size()));
    } else {
        AppendHex(&logText_, rawRx_.data(), received_);
    }
    AppendLogLine(logText_, kFuchsia);
}

void TModbusMaster::LogDiscarded(const uint8_t* bytes, int count) {
    if (!log_) return;
    logText_.assign(DiscardedTag());
    AppendHex(&logText_, bytes, count);
    AppendLogLine(logText_, kFuchsia);
}

void TModbusMaster::LogResult() {
    if (!log_ || targetAddress_ == 0 || result_ == kResultOk) return;
    AppendLogLine(resultWords_ ? resultWords_(result_, device_) : ResultText(result_), kRed);
}

void TModbusMaster::AppendLogLine(const std::string& text, Colour colour) {
    log_->AppendLine(text, colour);
    if (log_->LogWindowVisible()) log_->FocusLog();
    if (static_cast<int64_t>(log_->LineCount()) > static_cast<int64_t>(logLineLimit_))
        log_->ClearLines();
}

void TModbusMaster::ShowStatus(Colour colour) {
    if (panel_) panel_->ShowStatus(statusText_, colour);
}

void TModbusMaster::ShowStatusText(MasterStatus status, Colour colour) {
    // Without a panel the text is not made: nobody would read it.
    if (!panel_) return;
    statusText_ = MasterStatusText(status, tries_);
    ShowStatus(colour);
}

}  // namespace tarvo
