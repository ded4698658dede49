/*
 * Runs one calibration point on a module through register access. Begin reads the channel's input
 * type, switches the channel to the type the point needs, and enters calibration mode. ReadAd
 * reads the raw AD value, Confirm writes a value to the point's address, and End, through Restore,
 * leaves calibration mode and writes the saved type back over the cleanup access. The members
 * active_, channel_, savedType_, hasReading_ and lastAdValue_ carry state between these calls.
 * Begin must succeed before ReadAd, and a reading must succeed before Confirm.
 */
#include "CalibrationSession.h"

#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

constexpr int32_t kCaliBlockStart = 4096;  // channel 1's first calibration point
constexpr int32_t kCaliPoints = 10;
constexpr int32_t kInputTypeAddress = 518;  // channel 1's 输入信号类型--IT

// Low and high point of each signal class share the input type that measures
// it: 0-20mA, 0-5V, Pt100, ±100mV, ---S.
constexpr int32_t kCaliInputTypes[kCaliPoints] = {17, 17, 19, 19, 1, 1, 20, 20, 8, 8};

// Gives the row (0 to 9) of `address` within the channel's calibration block by comparing it with
// all ten point addresses, or -1 when it matches none.
int32_t PointRow(int32_t address, uint8_t channel) {
    for (int32_t k = 0; k < kCaliPoints; ++k) {
        if (CaliChannelAddress(kCaliBlockStart + k, channel) == address) return k;
    }
    return -1;
}

}  // namespace

int32_t CaliInputTypeForRow(int32_t row) {
    return row >= 0 && row < kCaliPoints ? kCaliInputTypes[row] : -1;
}

// Without a cleanup access, the restore writes go out over `access`.
CalibrationSession::CalibrationSession(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                                       int32_t accessCode, IRegisterAccess* cleanup)
    : access_(access),
      cleanup_(cleanup ? *cleanup : access),
      caller_(caller),
      slave_(slave),
      accessCode_(accessCode) {}

CaliOutcome CalibrationSession::Begin(uint16_t address, uint16_t adAddress) {
    // Ending first sends the previous session's restore before this session overwrites channel_
    // and savedType_.
    if (active_) End();
    const int32_t channel = CaliChannelOfAddress(address);
    // A negative channel skips the row lookup; a row outside the block gives -1 through
    // CaliInputTypeForRow.
    const int32_t caliType = channel < 0 ? -1 : CaliInputTypeForRow(PointRow(address, channel));
    if (caliType < 0) return {kCaliNotCaliPoint, false};
    float saved = 0.0f;
    // The original type is read before anything is switched, so a failure here has nothing to
    // restore.
    if (ReadParam(access_, caller_, slave_,
                  InputChannelAddress(kInputTypeAddress, static_cast<uint8_t>(channel)),
                  &saved) < 0) {
        // Nothing has been switched; only make sure the module is not left in
        // calibration mode. Its answer changes nothing for the outcome.
        cleanup_.WriteParamValue(caller_, slave_, 0.0f, kCaliChannelRegister);
        return {kCaliFailed, false};
    }
    // The state is stored before switching so that Restore, on a switch failure, knows which
    // channel and type to put back.
    channel_ = static_cast<uint8_t>(channel);
    savedType_ = TruncateToInt32(saved);
    pointAddress_ = address;
    adAddress_ = adAddress;
    hasReading_ = false;
    active_ = true;
    // If the switch fails, everything is undone at once; the restore's own failure is reported in
    // the second field.
    if (!SwitchChannel(caliType)) return {kCaliFailed, !Restore()};
    return {kCaliOk, false};
}

bool CalibrationSession::SwitchChannel(int32_t caliType) {
    const int32_t typeAddress = InputChannelAddress(kInputTypeAddress, channel_);
    // A key write comes before the type write and again before the calibration register write, and
    // && stops at the first failure. For channel_ 0, the value 1 goes to kCaliChannelRegister.
    return Ok(WriteKey(access_, caller_, slave_, accessCode_)) &&
           Ok(WriteParam(access_, caller_, slave_, typeAddress, static_cast<float>(caliType))) &&
           Ok(WriteKey(access_, caller_, slave_, accessCode_)) &&
           Ok(access_.WriteParamValue(caller_, slave_, static_cast<float>(channel_ + 1),
                                      kCaliChannelRegister));
}

// Every write is tried even after one fails: leaving calibration mode matters
// even when the type cannot be restored, and the reverse.
bool CalibrationSession::Restore() {
    // Cleared first, so even a failed restore ends the session; a later End then returns
    // kCaliNotActive without sending anything.
    active_ = false;
    const int32_t typeAddress = InputChannelAddress(kInputTypeAddress, channel_);
    const bool keyOk = Ok(WriteKey(cleanup_, caller_, slave_, accessCode_));
    const bool modeOk = Ok(cleanup_.WriteParamValue(caller_, slave_, 0.0f, kCaliChannelRegister));
    const bool typeOk =
        Ok(WriteParam(cleanup_, caller_, slave_, typeAddress, static_cast<float>(savedType_)));
    return keyOk && modeOk && typeOk;
}

int32_t CalibrationSession::ReadAd(float* value) {
    if (!active_) return kCaliNotActive;
    float buffer = 0.0f;
    // Reads one input value into the local buffer and uses the pointer returned; null means the
    // read failed.
    const float* got =
        access_.ReadInputValues(caller_, slave_, nullptr, 1, ParamRegister(adAddress_), &buffer);
    if (got == nullptr) return kCaliFailed;
    lastAdValue_ = got[0];
    hasReading_ = true;
    if (value != nullptr) *value = lastAdValue_;
    return kCaliOk;
}

int32_t CalibrationSession::Confirm() {
    // Stores the last value read; if no read has succeeded, the overload refuses with
    // kCaliNoReading.
    return Confirm(lastAdValue_);
}

int32_t CalibrationSession::Confirm(float shown) {
    if (!active_) return kCaliNotActive;
    if (!hasReading_) return kCaliNoReading;
    // A failed key or point write leaves the session active; calibration mode is left only by End.
    if (!Ok(WriteKey(access_, caller_, slave_, accessCode_))) return kCaliFailed;
    if (!Ok(WriteParam(access_, caller_, slave_, pointAddress_, shown))) return kCaliFailed;
    return kCaliOk;
}

CaliOutcome CalibrationSession::End() {
    if (!active_) return {kCaliNotActive, false};
    const bool restored = Restore();
    // restoreFailed is set exactly when the result is kCaliFailed.
    return {restored ? kCaliOk : kCaliFailed, !restored};
}

}  // namespace tarvo
