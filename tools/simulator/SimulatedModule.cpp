/*
 * Turns decoded requests into reply frames for one simulated slave. Handle filters by address and
 * broadcast, then Dispatch routes functions 103, 4 and 102 to handlers. Each handler checks the
 * pair range, walks the request two registers at a time and turns the first error into an
 * exception reply. Registers map to identity bytes, the calibration register, the key register 0,
 * or parameter cells at register / 2, while input registers come from LiveSignals. key_ is shared
 * between reads and writes: its level gates writes, and its one-shot status query changes the next
 * read. On a line, address_ is recomputed from the rows after each request.
 */
#include "SimulatedModule.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "LineRows.h"

namespace tarvo::sim {
namespace {

constexpr int kCatalogueChannels = 8;
// Input type 0 is "-OFF": the channel measures nothing.
constexpr int32_t kInputTypeAddress = 518;
// Channel c's input type sits at parameter address 518 + 14·c, so channel 2 uses 546.
constexpr int32_t kInputBlockStride = 14;

// Status word as the module reports it: bits 20 and 21 mark it valid, the
// status byte sits in bits 12 to 19.
float StatusWord(uint8_t status) {
    // For status 5 this is 3145728 + 20480 = 3166208, which is below 2^24 and so exact as a float.
    return static_cast<float>((3u << 20) | (uint32_t{status} << 12));
}

// Only bit 20 is set; the caller converts the result to float.
uint32_t StatusWordWithoutBit21(uint8_t status) {
    return (1u << 20) | (uint32_t{status} << 12);
}

bool InRange(const ParameterCell& cell, float value) {
    const ParamDescriptor& row = *cell.row;
    // Half a unit of the last decimal: the float of 1.234 may fall just outside 1.234.
    const double slack = 0.5 / std::pow(10.0, RowScaleDecimals(row));
    return value >= ScaledRowValue(row, row.minimum) - slack &&
           value <= ScaledRowValue(row, row.maximum) + slack;
}

std::string DefaultIdentity(const ModuleConfig& config) {
    std::string text = "KVT742-" + std::to_string(config.firmwareVersion);
    if (config.onLine)
        text +=
            " A" + std::to_string(config.slaveAddress) + " #" + std::to_string(config.lineNumber);
    return text;
}

}  // namespace

uint8_t PairRangeError(uint16_t start, uint16_t count) {
    // Start 4 with count 6 passes, start 3 gives illegal address, and count 0, 7 or 126 gives
    // illegal value.
    if (start % 2 != 0) return kExIllegalAddress;
    if (count == 0 || count % 2 != 0 || count > kMaxReadRegisters) return kExIllegalValue;
    return 0;
}

SimulatedModule::SimulatedModule(const ModuleConfig& config)
    : config_(config),
      address_(config.slaveAddress),
      identityText_(config.identity.empty() ? DefaultIdentity(config) : config.identity),
      parameters_(config.firmwareVersion),
      signals_(config.channels) {
    // identity_ starts zeroed, so shorter text is padded with zero bytes and longer text is cut at
    // 64 bytes.
    std::memcpy(identity_.data(), identityText_.data(),
                std::min(identityText_.size(), identity_.size()));
    // CHANS and --VER are set first, so presets can override them. The on-line address row is
    // written last, so a line module always starts at its configured slave address.
    if (ParameterCell* chans = parameters_.FindByNameEnd("CHANS"))
        chans->value = static_cast<float>(config.channelCount);
    if (ParameterCell* version = parameters_.FindByNameEnd("--VER"))
        version->value = static_cast<float>(config.firmwareVersion);
    for (const auto& [address, value] : config.presetValues)
        if (ParameterCell* cell = parameters_.Find(address)) cell->value = value;
    if (ParameterCell* address = parameters_.FindByNameEnd(kAddressRowName);
        address && config.onLine)
        address->value = config.slaveAddress;
}

std::vector<uint8_t> SimulatedModule::Handle(const SlaveRequest& request, double seconds) {
    std::vector<uint8_t> reply;
    // Broadcast: only writes make sense, and nobody may answer.
    if (request.address == 0 && request.function == kFnWriteParams) WriteParams(request);
    if (request.address != 0 && request.address == address_) reply = Dispatch(request, seconds);
    // A new address counts once the reply to its write is on its way.
    if (config_.onLine) address_ = static_cast<uint8_t>(AddressOfRows(parameters_));
    return reply;
}

bool SimulatedModule::LineSettings(SerialSettings* line) const {
    return LineOfRows(parameters_, line);
}

// Functions 3 and 16 are not served here, so they get an illegal-function exception.
std::vector<uint8_t> SimulatedModule::Dispatch(const SlaveRequest& request, double seconds) {
    switch (request.function) {
        case kFnReadParams:
            return ReadParams(request);
        case kFnReadInput:
            return ReadInputs(request, seconds);
        case kFnWriteParams:
            return WriteParams(request);
        default:
            return ExceptionReply(address_, request.function, kExIllegalFunction);
    }
}

std::vector<uint8_t> SimulatedModule::ReadParams(const SlaveRequest& request) {
    // The status query answers exactly one read, whatever that read asks for.
    const bool statusWords = key_.TakeStatusQuery();
    uint8_t error = PairRangeError(request.start, request.count);
    std::vector<uint8_t> data;
    // A 32-bit bound keeps start + count from wrapping past 65535. The loop stops at the first
    // failing pair, and the data gathered so far is dropped.
    for (uint32_t reg = request.start; !error && reg < uint32_t{request.start} + request.count;
         reg += 2)
        error = ReadParamPair(static_cast<uint16_t>(reg), statusWords, &data);
    if (error) return ExceptionReply(address_, request.function, error);
    return ReadReply(address_, request.function, data);
}

uint8_t SimulatedModule::ReadParamPair(uint16_t reg, bool statusWords,
                                       std::vector<uint8_t>* out) const {
    // Each pair yields 4 raw text bytes: register 24320 + 2k maps to offset 4k, and the last pair,
    // 24350, reads bytes 60 to 63.
    if (reg >= kIdentityFirstRegister && reg < kIdentityFirstRegister + kIdentityRegisters) {
        // Text bytes travel in their own order, not as a number.
        const size_t offset = 2u * (reg - kIdentityFirstRegister);
        out->insert(out->end(), identity_.begin() + offset, identity_.begin() + offset + 4);
        return 0;
    }
    if (reg == kCalibrationRegister) {
        PutFloat(static_cast<float>(calibration_), out);
        return 0;
    }
    // The key register does not give the code back.
    if (reg == 0) {
        PutFloat(0.0f, out);
        return 0;
    }
    // The parameter address is half the register, so register 1036 reads parameter 518.
    const ParameterCell* cell = parameters_.Find(reg / 2);
    if (!cell) return kExIllegalAddress;
    // invalidStatusRegister is compared with the register number, not the parameter address, and
    // only in status reads.
    if (statusWords && reg == config_.invalidStatusRegister) {
        PutFloat(static_cast<float>(StatusWordWithoutBit21(cell->status)), out);
        return 0;
    }
    PutFloat(statusWords ? StatusWord(cell->status) : cell->value, out);
    return 0;
}

std::vector<uint8_t> SimulatedModule::ReadInputs(const SlaveRequest& request, double seconds) {
    uint8_t error = PairRangeError(request.start, request.count);
    std::vector<uint8_t> data;
    for (uint32_t reg = request.start; !error && reg < uint32_t{request.start} + request.count;
         reg += 2)
        error = ReadInputPair(static_cast<uint16_t>(reg), seconds, &data);
    if (error) return ExceptionReply(address_, request.function, error);
    return ReadReply(address_, request.function, data);
}

uint8_t SimulatedModule::ReadInputPair(uint16_t reg, double seconds,
                                       std::vector<uint8_t>* out) const {
    // The first channelCount indices are channels and the next two are cold junctions. With 8
    // channels, indices 8 and 9 are cold junctions.
    const int index = reg / 2;
    if (index < config_.channelCount + 2) {
        PutFloat(LiveValue(index, seconds), out);
        return 0;
    }
    // With 8 channels, index 4099 gives the AD value of channel 3.
    if (index >= kAdFirstValue && index < kAdFirstValue + AdChannels()) {
        PutFloat(signals_.AdValue(index - kAdFirstValue, seconds, LineOffset()), out);
        return 0;
    }
    return kExIllegalAddress;
}

float SimulatedModule::LiveValue(int index, double seconds) const {
    const int channels = config_.channelCount;
    if (index >= channels) return signals_.ColdJunction(index - channels, seconds, LineOffset());
    // Only the first 8 channels have an input-type row. The value is truncated, so 0.7 also counts
    // as off.
    if (index < kCatalogueChannels) {
        const ParameterCell* type = parameters_.Find(kInputTypeAddress + kInputBlockStride * index);
        if (type && std::trunc(type->value) == 0.0f) return kChannelOff;
    }
    if (config_.onLine)
        return signals_.AddressedChannel(index, seconds, address_, config_.lineNumber);
    return signals_.Channel(index, seconds);
}

double SimulatedModule::LineOffset() const {
    return config_.onLine ? 0.01 * (config_.lineNumber % 40) : 0.0;
}

int SimulatedModule::AdChannels() const {
    // At least 8 AD channels answer, even when fewer channels are configured.
    return std::max(config_.channelCount, kCatalogueChannels);
}

std::vector<uint8_t> SimulatedModule::WriteParams(const SlaveRequest& request) {
    uint8_t error = PairRangeError(request.start, request.count);
    // Two data bytes per register are required, so a count of 4 needs 8 bytes.
    if (!error && request.data.size() != 2u * request.count) error = kExIllegalValue;
    // Pairs are stored in order as they pass, so pairs before a failing one keep their new values.
    for (uint16_t k = 0; !error && k < request.count / 2; ++k)
        error = WriteParamPair(request.start + 2 * k, GetFloat(request.data.data() + 4 * k));
    if (error) return ExceptionReply(address_, request.function, error);
    return WriteReply(address_, request.function, request.start, request.count);
}

uint8_t SimulatedModule::WriteParamPair(uint16_t reg, float value) {
    if (reg == 0) {
        // Every value is accepted here; KeyRegister decides what it means.
        key_.Write(value);
        return 0;
    }
    if (reg == kCalibrationRegister) {
        // With 8 channels the register accepts 0 up to just under 9; 8.5 is stored as 8.
        if (!std::isfinite(value) || value < 0.0f || value >= config_.channelCount + 1)
            return kExIllegalValue;
        calibration_ = static_cast<int>(value);
        return 0;
    }
    ParameterCell* cell = parameters_.Find(reg / 2);
    if (!cell) return kExIllegalAddress;
    // Access level is checked before read-only flags, and both before the value range.
    if (key_.Level() < cell->writeLevel) return kExRefused;
    if (cell->status & (kStatusReadOnly | kStatusFirmwareReadOnly)) return kExRefused;
    if (!std::isfinite(value) || !InRange(*cell, value)) return kExIllegalValue;
    cell->value = value;
    return 0;
}

float SimulatedModule::Parameter(int32_t address) const {
    const ParameterCell* cell = parameters_.Find(address);
    return cell ? cell->value : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace tarvo::sim
