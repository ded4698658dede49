/*
 * Wraps each register operation of the master so that its lock is taken here first. The wait for
 * the lock and the transaction are timed apart, and each outcome is recorded in the stats under a
 * result code. Read serves both read functions, chosen by number 4 or 103, while writes are
 * labelled 102. Each path that obtains the lock releases it after recording.
 */
#include "CountingAccess.h"

#include <chrono>

namespace tarvo::soak {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string What(int32_t function, uint16_t reg, int32_t result) {
    return "function " + std::to_string(function) + " at register " + std::to_string(reg) +
           ", result " + std::to_string(result);
}

}  // namespace

bool CountingAccess::Lock() {
    const auto t0 = Clock::now();
    const bool obtained = master_->AcquireMaster();
    stats_->RecordLockWait(MsSince(t0), obtained);
    // A missed lock is what the master's own operation would report as 16.
    if (!obtained) stats_->Record(kResultTimeout, 0, "lock not obtained");
    return obtained;
}

const float* CountingAccess::Read(int32_t function, ICaller* caller, uint8_t slave, int32_t* result,
                                  uint8_t n, uint16_t start, float* dest) {
    if (!Lock()) {
        // Callers see the same timeout code that Lock has already recorded.
        if (result) *result = kResultTimeout;
        return nullptr;
    }
    // r starts at -1, so a call that never sets it is recorded as -1 rather than as leftover data.
    int32_t r = -1;
    const auto t0 = Clock::now();
    const float* got = function == 4 ? master_->ReadInputValues(caller, slave, &r, n, start, dest)
                                     : master_->ReadParamValues(caller, slave, &r, n, start, dest);
    stats_->Record(r, MsSince(t0), What(function, start, r));
    master_->ReleaseMaster();
    if (result) *result = r;
    return got;
}

const float* CountingAccess::ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result,
                                             uint8_t n, uint16_t start, float* dest) {
    return Read(4, caller, slave, result, n, start, dest);
}

const float* CountingAccess::ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result,
                                             uint8_t n, uint16_t start, float* dest) {
    return Read(103, caller, slave, result, n, start, dest);
}

int32_t CountingAccess::WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) {
    // Returns -1 without recording again, since Lock already counted the miss as a timeout.
    if (!Lock()) return -1;
    const auto t0 = Clock::now();
    const int32_t w = master_->WriteParamValue(caller, slave, value, reg);
    // 1 on success, otherwise the negated result code.
    const int32_t r = w == 1 ? kResultOk : -w;
    // For example, w = -16 is recorded as result 16, and w = 1 is recorded as kResultOk.
    stats_->Record(r, MsSince(t0), What(102, reg, r));
    master_->ReleaseMaster();
    return w;
}

}  // namespace tarvo::soak
