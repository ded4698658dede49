/*
 * Reads the module's identity text from up to four register blocks and parses the firmware version
 * from it. It also reads the channel count from the register that this version selects.
 * IdentifyModule reads each block as four floats and puts the bytes back in wire order. It stops
 * after the first block that holds a NUL and then hands the text to ParseFirmwareVersion.
 * ReadChannelCount takes that version through ChannelCountRegister, so identification comes first.
 */
#include "Identity.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "modbus/Modbus.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

constexpr int kBlockCount = 4;
constexpr int kBlockValues = 4;
// Four floats of four bytes per block; four blocks fill the 64-byte identity exactly.
constexpr int kBlockBytes = 16;

bool IsSpace(char c) {
    // Space plus tab, newline, vertical tab, form feed and carriage return, the set isspace uses
    // in the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// strtol-like: leading white space, optional sign, digits; saturates.
int32_t ParseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    // One past INT32_MAX bounds the magnitude, so long digit runs cannot overflow. "-2147483648"
    // still reaches INT32_MIN, and a positive value at the cap clamps to INT32_MAX.
    constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(kCap, magnitude * 10 + (text[i] - '0'));
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t IdentifyModule(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                       const char* modelCode, uint8_t* identity) {
    uint8_t local[kIdentitySize];
    // A local buffer is used when the caller wants only the version.
    uint8_t* text = identity != nullptr ? identity : local;
    std::memset(text, 0, kIdentitySize);
    for (int i = 0; i < kBlockCount; ++i) {
        float values[kBlockValues];
        // Blocks start eight registers apart: 24320, 24328, 24336 and 24344.
        const uint16_t start = static_cast<uint16_t>(kIdentityRegister + 8 * i);
        const float* got =
            access.ReadParamValues(caller, slave, nullptr, kBlockValues, start, values);
        // Blocks read before the failure stay in `identity`; the rest stay zero.
        if (got == nullptr) return -1;
        uint8_t* block = text + kBlockBytes * i;
        std::memcpy(block, got, kBlockBytes);
        // The read hands values over in host order; the text is the bytes in
        // the order they travelled.
        SwapBytes32(block, kBlockValues);
        // A NUL ends the text, so later blocks are not read and keep the zeros from the memset.
        if (std::memchr(block, 0, kBlockBytes) != nullptr) break;
    }
    return ParseFirmwareVersion(text, kIdentitySize, modelCode);
}

int32_t ParseFirmwareVersion(const uint8_t* text, size_t size, const char* modelCode) {
    if (text == nullptr || modelCode == nullptr) return 0;
    const char* chars = reinterpret_cast<const char*>(text);
    // strnlen stops at the first NUL or at `size`, so a text filling all 64 bytes needs no
    // terminator.
    const std::string_view whole(chars, strnlen(chars, size));
    if (whole.find(modelCode) == std::string_view::npos) return 0;
    // The last hyphen counts: in a text "AB-2-140" that contains the model code, the version is
    // 140.
    const size_t hyphen = whole.rfind('-');
    if (hyphen == std::string_view::npos) return 0;
    // No digit after the hyphen yields 0.
    return ParseDecimal(whole.substr(hyphen + 1));
}

uint16_t ChannelCountRegister(int32_t version) {
    return version < kNewCatalogueVersion ? 9752 : 16366;
}

int32_t ReadChannelCount(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t version,
                         uint8_t* count) {
    float value = 0.0f;
    // CHANS is an ordinary parameter: its address is half its register.
    if (ReadParam(access, caller, slave, ChannelCountRegister(version) / 2, &value) < 0) return -1;
    const uint8_t channels = TruncateToUint8(value);
    // `count` is written even above the limit, so the caller sees the number reported.
    if (count != nullptr) *count = channels;
    // If 12 is reported, `count` gets 12 and the result is kChannelCountTooLarge; if 9 is
    // reported, the result is 1.
    return channels > kMaxChannelCount ? kChannelCountTooLarge : 1;
}

}  // namespace tarvo
