#pragma once
// What connecting finds out about a module once its port is open: the identity
// text and firmware version (which select the catalogue), the channel count
// and each channel's display decimals. Used alike by the window and the
// command-line tool.

#include <array>
#include <cstdint>

#include "modbus/RegisterAccess.h"
#include "module/ChannelDecimals.h"
#include "module/Identity.h"
#include "module/OperationContext.h"

namespace tarvo {

constexpr char kModelCode[] = "KVT742";
// Channel counts a module may report that the measurement rows can show.
constexpr uint8_t kMaxModuleChannels = 8;

struct ModuleInfo {
    uint8_t slave = 0;
    int32_t firmware = 0;
    std::array<uint8_t, kIdentitySize> identity{};
    uint8_t channelCount = 0;  // 0 until a connection succeeds
    std::array<uint8_t, kChannelDecimalsSize> decimals{};
};

constexpr int32_t kConnectOk = 1;
constexpr int32_t kConnectReadError = -1;        // a transaction failed
constexpr int32_t kConnectWrongModel = -2;       // no "KVT742" text, or no version
constexpr int32_t kConnectBadChannelCount = -3;  // 0 or more than eight channels
constexpr int32_t kConnectCancelled = -4;

// Identifies the module at `slave`, builds the parameter index for its
// firmware (access code reset to 0), reads its channel count and decimals.
// `info` gets what was found so far even on failure (channelCount stays 0
// unless the count was valid). Polling must not run meanwhile.
int32_t ConnectModule(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                      IOperationContext& context, ModuleInfo* info);

// The identity text up to its first NUL, as UTF-8 (it is ASCII in practice).
std::string IdentityText(const ModuleInfo& info);

}  // namespace tarvo
