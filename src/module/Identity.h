#pragma once
// Identifying the module by the text in its identity registers, and where its
// channel count lives for the firmware version found there.

#include <cstddef>
#include <cstdint>

#include "modbus/RegisterAccess.h"

namespace tarvo {

constexpr uint16_t kIdentityRegister = 24320;  // four blocks of eight registers
constexpr int kIdentitySize = 64;

// Reads the identity text (up to four blocks, stopping after the first block
// holding a NUL) into `identity` (64 bytes, may be null; unread bytes are 0)
// and returns the firmware version: -1 when a block read failed, 0 when the
// model code is missing or no version follows, otherwise the version.
int32_t IdentifyModule(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                       const char* modelCode, uint8_t* identity);

// The version in an identity text of at most `size` bytes (a NUL may end it
// earlier): 0 unless it contains `modelCode`; otherwise the decimal number
// after its last "-" (0 when there is no "-" or no digit), clamped to 32 bits.
int32_t ParseFirmwareVersion(const uint8_t* text, size_t size, const char* modelCode);

// Register of the channel count ("CHANS"): 9752 below version 135, else 16366.
uint16_t ChannelCountRegister(int32_t version);

// The tables sized for the measurement rows hold at most nine channels.
constexpr uint8_t kMaxChannelCount = 9;
constexpr int32_t kChannelCountTooLarge = -2;

// Reads the channel count: 1; -1 when the read failed (`count` unchanged);
// kChannelCountTooLarge when the module reports more than nine channels
// (`count` gets the reported number, saturated at 255).
int32_t ReadChannelCount(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t version,
                         uint8_t* count);

}  // namespace tarvo
