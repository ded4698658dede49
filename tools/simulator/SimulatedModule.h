#pragma once
// One simulated module as a Modbus slave: identity text, parameters of the
// catalogue its firmware version selects, key register, calibration
// register, live values and AD values. It works on decoded requests, so
// tests drive it without a serial line.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "KeyRegister.h"
#include "LiveSignals.h"
#include "ParameterStore.h"
#include "SlaveFrame.h"
#include "serial/SerialPort.h"

namespace tarvo::sim {

// Register map facts the tool relies on.
constexpr uint16_t kIdentityFirstRegister = 24320;  // four blocks of eight registers
constexpr uint16_t kIdentityRegisters = 32;
constexpr uint16_t kCalibrationRegister = 17920;  // channel + 1 while calibrating
constexpr uint16_t kAdFirstValue = 4096;          // input value 4096 + c: AD of channel c
// Longest read of 32-bit values that fits a 256-byte reply.
constexpr uint16_t kMaxReadRegisters = 124;

struct ModuleConfig {
    uint8_t slaveAddress = 1;
    int32_t firmwareVersion = 136;
    int channelCount = 8;
    std::string identity;  // the whole identity text; empty: "KVT742-<version>"
    // Register whose status word lacks bit 21 (a page the module does not
    // have); -1: every status word is valid.
    int invalidStatusRegister = -1;
    ChannelStates channels;
    // Values the module holds from the start, as (parameter address, value),
    // taken as they are: outside a row's range or option list as well, like
    // a module written by other firmware.
    std::vector<std::pair<int32_t, float>> presetValues;
    // A module of a line of several: its slave address, rate, parity and
    // stop bits are its communication rows (a write to them takes effect
    // once its reply has gone), and its identity (by default) and live
    // values tell its address and its `lineNumber`.
    bool onLine = false;
    int lineNumber = 0;
};

class SimulatedModule {
  public:
    explicit SimulatedModule(const ModuleConfig& config);

    // The reply frame (with CRC) to a decoded request at `seconds` since the
    // module started; empty when the request is not for this module or is a
    // broadcast, which is carried out without a reply.
    std::vector<uint8_t> Handle(const SlaveRequest& request, double seconds);

    const ModuleConfig& Config() const { return config_; }
    // The slave address it answers at now.
    uint8_t Address() const { return address_; }
    // A module on a line: the rate, parity and stop bits its rows hold;
    // false when they name none (it then hears nothing).
    bool LineSettings(SerialSettings* line) const;
    const KeyRegister& Key() const { return key_; }
    // 0 outside calibration mode, channel + 1 while calibrating.
    int CalibrationRegister() const { return calibration_; }
    // A parameter's value; NaN when no row has the address.
    float Parameter(int32_t address) const;
    const std::string& IdentityText() const { return identityText_; }

  private:
    std::vector<uint8_t> Dispatch(const SlaveRequest& request, double seconds);
    std::vector<uint8_t> ReadParams(const SlaveRequest& request);
    std::vector<uint8_t> ReadInputs(const SlaveRequest& request, double seconds);
    std::vector<uint8_t> WriteParams(const SlaveRequest& request);
    uint8_t ReadParamPair(uint16_t reg, bool statusWords, std::vector<uint8_t>* out) const;
    uint8_t ReadInputPair(uint16_t reg, double seconds, std::vector<uint8_t>* out) const;
    uint8_t WriteParamPair(uint16_t reg, float value);
    float LiveValue(int index, double seconds) const;
    // Added to cold junctions and AD values, so that modules sharing an
    // address differ there too.
    double LineOffset() const;
    int AdChannels() const;

    ModuleConfig config_;
    uint8_t address_;
    std::string identityText_;
    std::array<uint8_t, 2 * kIdentityRegisters> identity_{};
    ParameterStore parameters_;
    KeyRegister key_;
    LiveSignals signals_;
    int calibration_ = 0;
};

// Exception code for the start and count of a 32-bit register read or
// write: 2 for an odd start, 3 for an odd, zero or too large count.
uint8_t PairRangeError(uint16_t start, uint16_t count);

}  // namespace tarvo::sim
