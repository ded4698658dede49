#include "ModbusMaster.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tarvo {

TModbusMaster::TModbusMaster(ISerialPort* port, IStatusPanel* panel, uint16_t rxCapacity,
                             uint16_t txCapacity, uint32_t logLineLimit, ILogSink* log,
                             IClock* clock, size_t recordCapacity)
    : TMODBUS(port, rxCapacity, txCapacity, clock),
      log_(log),
      logLineLimit_(logLineLimit),
      panel_(panel),
      record_(recordCapacity) {
    role_ = kRoleMaster;
    state_ = kStateIdle;
    logText_.reserve(1024);
}

TModbusMaster::~TModbusMaster() = default;

void TModbusMaster::SetLogTarget(ILogSink* log) {
    log_ = log;
}
void TModbusMaster::SetResultWording(
    std::function<std::string(int32_t, const std::string&)> words) {
    resultWords_ = std::move(words);
}
void TModbusMaster::SetAbort(bool flag) {
    abort_ = flag;
    if (flag) stopWake_.Wake();
}
void TModbusMaster::SetRetryCount(uint8_t n) {
    retryCount_ = n;
}
void TModbusMaster::SetBusIdleWait(bool flag) {
    busIdleWait_ = flag;
}
void TModbusMaster::CancelForeground(bool flag) {
    cancelForeground_ = flag;
    if (flag) stopWake_.Wake();
}
bool TModbusMaster::Stopping() const {
    return abort_ || (cancelForeground_ && !Background());
}
int32_t TModbusMaster::StopResult() const {
    // The closing window's abort reports nothing and keeps its old code; a
    // cancel is told apart from every answer a module can give.
    if (abort_) return kResultAborted;
    return requestSent_ ? kResultCancelledUnanswered : kResultCancelled;
}
bool TModbusMaster::OpeningStopped() const {
    return abort_ || cancelForeground_;
}
bool TModbusMaster::Aborted() const {
    return abort_;
}

bool TModbusMaster::AcquireMaster() {
    // The waiter wakes as soon as the holder releases; the owning thread may
    // enter again.
    return lock_.TryLockFor(timeoutMs_.load());
}

void TModbusMaster::ReleaseMaster() {
    lock_.Unlock();
}

bool TModbusMaster::Background() const {
    return caller_ != nullptr && caller_->IsBackground();
}

bool TModbusMaster::Deadline(uint32_t startTick) const {
    return Deadline(startTick, clock_->TickMs());
}

int TModbusMaster::WaitSliceMs(uint32_t startTick) const {
    return WaitSliceMs(startTick, clock_->TickMs());
}

bool TModbusMaster::Deadline(uint32_t startTick, uint32_t nowTick) const {
    // Unsigned difference survives the tick's wrap-around.
    return static_cast<int64_t>(nowTick - startTick) > TimeoutNow();
}

int TModbusMaster::WaitSliceMs(uint32_t startTick, uint32_t nowTick) const {
    const int64_t left = TimeoutNow() - static_cast<int64_t>(nowTick - startTick);
    return static_cast<int>(std::clamp<int64_t>(left + 1, 1, kWaitSliceMs));
}

int32_t TModbusMaster::Exchange(int32_t function, ICaller* caller, uint8_t slave, uint16_t start,
                                uint16_t count) {
    const double startedAt = clock_->NowSeconds();
    sends_ = 0;
    replyComplete_ = replyChecked_ = false;
    PrepareExchange(slave, caller);
    if (BuildRequest(function, start, count) < 0) {
        // Nothing was sent (odd start, frame too long): no reply may be taken.
        state_ = kStateIdle;
        result_ = kResultUnsupported;
    } else {
        ReceiveReply();
    }
    RecordExchange(function, start, count, startedAt);
    // A transaction cut short (the port closed under it, a cancel) left its
    // "开始发送" or "等待应答" on the panel; nothing is under way any more.
    if (!Background() && !statusText_.empty())
        ShowStatusText(MasterStatus::Clear, Colour::ButtonFace());
    return result_;
}

const float* TModbusMaster::ReadValues(int32_t function, ICaller* caller, uint8_t slave,
                                       int32_t* result, uint8_t n, uint16_t start, float* dest) {
    if (!AcquireMaster()) {
        if (result) *result = kResultTimeout;
        return nullptr;
    }
    const int32_t r = Exchange(function, caller, slave, start, static_cast<uint16_t>(2 * n));
    const float* out = nullptr;
    // Copied under the lock: the reply buffer belongs to the next transaction
    // as soon as the lock is free.
    if (r == kResultOk && slave != 0 && replyData_ != nullptr && dest != nullptr) {
        std::memcpy(dest, replyData_, sizeof(float) * n);
        out = dest;
    }
    ReleaseMaster();
    if (result) *result = r;
    return out;
}

const float* TModbusMaster::ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result,
                                            uint8_t n, uint16_t start, float* dest) {
    return ReadValues(4, caller, slave, result, n, start, dest);
}

const float* TModbusMaster::ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result,
                                            uint8_t n, uint16_t start, float* dest) {
    return ReadValues(103, caller, slave, result, n, start, dest);
}

int32_t TModbusMaster::WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) {
    if (!AcquireMaster()) return -1;
    // Host order at offset 7; BuildRequest turns it into wire order.
    if (txCapacity_ >= 11) std::memcpy(TxFrameData() + 7, &value, sizeof value);
    const int32_t r = Exchange(102, caller, slave, reg, 2);
    ReleaseMaster();
    return r == kResultOk ? 1 : -r;
}

}  // namespace tarvo
