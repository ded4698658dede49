/*
 * Copies the input-block rows of one channel to each selected target channel, one register
 * transaction at a time. CopyChannelParameters checks the request and finds how many rows to copy,
 * then takes targets in ascending order: it reports progress and calls CopyToChannel.
 * CopyToChannel writes the key, then reads each row from the source and writes it to the target.
 * The first failure comes back as an outcome naming the target and the row, or kCopyKeyRow.
 */
#include "ChannelCopy.h"

#include <algorithm>

#include "ParamTransfer.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

constexpr int32_t kInputBlockStart = 516;  // channel 1's 零点修正--IA
// The input block holds 516..526; rows beyond it would map to address 0, the
// key register, which a copy must never write.
constexpr uint8_t kInputBlockRows = 11;
// Only channels 0..7 have a block; CopyChannelParameters caps a larger channelCount to this.
constexpr uint8_t kChannelsWithBlock = 8;

// Gets the row count from the catalogue group that holds the block's first address, capped at 11
// so the copy stays inside 516..526. For example, a group of 14 rows gives 11. Returns 0 when no
// group holds that address, and the caller then sends nothing.
uint8_t InputRowCount() {
    const uint8_t group = ParamFindAddress(kInputBlockStart, nullptr);
    if (group == 0) return 0;
    return std::min(ParamGroupRowCount(group), kInputBlockRows);
}

CopyOutcome Failure(uint8_t channel, uint8_t row) {
    return {kCopyFailed, channel, row};
}

// Writes the key once per target, before its rows. Each row is read from the source just before it
// is written, so the target gets the source's current value.
CopyOutcome CopyToChannel(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                          const CopyRequest& request, uint8_t target, uint8_t rows) {
    if (WriteKey(access, caller, slave, request.accessCode) < 0) {
        return Failure(target, kCopyKeyRow);
    }
    for (uint8_t k = 0; k < rows; ++k) {
        float value = 0.0f;
        // Either failure stops this target at row k; rows before k are already written.
        if (ReadParam(access, caller, slave,
                      InputChannelAddress(kInputBlockStart + k, request.source), &value) < 0 ||
            WriteParam(access, caller, slave, InputChannelAddress(kInputBlockStart + k, target),
                       value) < 0) {
            return Failure(target, k);
        }
    }
    return {};
}

}  // namespace

CopyOutcome CopyChannelParameters(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                                  const CopyRequest& request,
                                  const std::function<void(uint8_t channel)>& progress) {
    // A request naming 12 channels still covers only channels 0..7.
    const uint8_t channels = std::min(request.channelCount, kChannelsWithBlock);
    if (request.source >= channels) return {kCopyBadRequest, request.source, 0};
    const uint8_t rows = InputRowCount();
    if (rows == 0) return {kCopyBadRequest, request.source, 0};
    for (uint8_t target = 0; target < channels; ++target) {
        // Bit t of targetMask selects channel t. The source is skipped even when its bit is set.
        if (target == request.source || (request.targetMask & (1u << target)) == 0) continue;
        if (progress) progress(target);
        const CopyOutcome outcome = CopyToChannel(access, caller, slave, request, target, rows);
        if (outcome.result != kCopyOk) return outcome;
    }
    return {};
}

}  // namespace tarvo
