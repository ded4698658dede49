#pragma once
// Compile-time helpers for writing the catalogue tables: option stretches by
// table entry, and the per-channel blocks that repeat one template at a fixed
// address stride.

#include <array>
#include <cstddef>
#include <cstdint>

#include "ParamDb.h"

namespace tarvo::catalogue {

// Every row carries all six module variants; the value is not interpreted.
constexpr uint32_t kAllVariants = 0x3F;

constexpr const OptionText* Options(int firstEntry) {
    return &kOptionTable[firstEntry];
}

constexpr int kChannels = 8;

// The eight channel copies of a block: identical rows, addresses moved by
// stride per channel.
template <std::size_t N>
constexpr std::array<ParamDescriptor, N * kChannels> ChannelBlocks(
    const std::array<ParamDescriptor, N>& channelOne, int32_t stride) {
    std::array<ParamDescriptor, N * kChannels> rows{};
    for (int ch = 0; ch < kChannels; ++ch) {
        for (std::size_t r = 0; r < N; ++r) {
            ParamDescriptor row = channelOne[r];
            row.address += stride * ch;
            rows[ch * N + r] = row;
        }
    }
    return rows;
}

// A group whose caption is prefix followed by the channel digit (1 to 8).
constexpr ParamGroup ChannelGroup(const char* prefix, int channel, uint8_t flags, uint8_t levelMask,
                                  uint8_t rowCount, const ParamDescriptor* firstRow) {
    ParamGroup group{flags, levelMask, rowCount, 0, firstRow, {}};
    int i = 0;
    for (; prefix[i] != '\0'; ++i) group.name[i] = prefix[i];
    group.name[i] = static_cast<char>('1' + channel);
    return group;
}

}  // namespace tarvo::catalogue
