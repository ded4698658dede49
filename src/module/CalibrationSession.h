#pragma once
// Taking one calibration point: the channel is switched to the input type that
// suits the point and put into calibration mode, its raw AD value is read
// while the technician applies the reference, the last reading is stored as
// the point, and the channel is put back as it was.
//
// Once the channel's own input type has been read, every way out (a failed
// setup, a failed confirmation, a cancel, a success) leaves calibration mode
// and writes that type back; the outcome says when this restore failed, so the
// technician learns that the channel may still be in calibration mode.

#include <cstdint>

#include "modbus/RegisterAccess.h"

namespace tarvo {

constexpr uint16_t kCaliChannelRegister = 17920;  // channel + 1 enters, 0 leaves

constexpr int32_t kCaliOk = 1;
constexpr int32_t kCaliFailed = -1;        // a transaction failed
constexpr int32_t kCaliNotCaliPoint = -2;  // the address is no calibration point
constexpr int32_t kCaliNoReading = -3;     // nothing read yet: confirmation refused
constexpr int32_t kCaliNotActive = -4;     // no calibration under way

struct CaliOutcome {
    int32_t result = kCaliOk;
    bool restoreFailed = false;  // leaving calibration mode or restoring the type failed
};

// The input type (an option of 输入信号类型--IT) the channel takes while point
// `row` (0..9 of the calibration block) is calibrated; -1 for another row.
int32_t CaliInputTypeForRow(int32_t row);

class CalibrationSession {
  public:
    // `cleanup` (default: `access`) carries the writes that leave calibration
    // mode and restore the type, so they still go out after `access` stopped
    // sending (a cancelled operation).
    CalibrationSession(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t accessCode,
                       IRegisterAccess* cleanup = nullptr);

    // Switches the channel of point `address` and enters calibration mode
    // (ending a calibration still under way first);
    // the AD value is then read at input value `adAddress`. On failure the
    // session has already ended (see restoreFailed).
    CaliOutcome Begin(uint16_t address, uint16_t adAddress);
    // One AD reading: kCaliOk with `value`, kCaliFailed, or kCaliNotActive.
    int32_t ReadAd(float* value);
    // Stores the last AD value read in this session as the point. Refused with
    // kCaliNoReading (nothing sent) until a reading has succeeded.
    int32_t Confirm();
    // Stores `shown`, the reading the technician accepted, as the point: a
    // reading that came in after the technician looked must not replace it.
    // Refused as Confirm() is.
    int32_t Confirm(float shown);
    // Leaves calibration mode and restores the input type; call it after
    // Confirm or on cancel. Nothing is sent when no calibration is under way.
    CaliOutcome End();

    bool Active() const { return active_; }
    bool HasReading() const { return hasReading_; }
    float LastAdValue() const { return lastAdValue_; }

  private:
    bool Ok(int32_t writeResult) const { return writeResult >= 0; }
    bool SwitchChannel(int32_t caliType);
    bool Restore();

    IRegisterAccess& access_;
    IRegisterAccess& cleanup_;
    ICaller* caller_;
    uint8_t slave_;
    int32_t accessCode_;
    bool active_ = false;
    bool hasReading_ = false;
    uint8_t channel_ = 0;
    uint16_t pointAddress_ = 0;
    uint16_t adAddress_ = 0;
    int32_t savedType_ = 0;
    float lastAdValue_ = 0.0f;
};

}  // namespace tarvo
