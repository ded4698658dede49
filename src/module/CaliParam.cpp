/*
 * Answers whether a parameter address is a calibration point. If it is, it fills in the
 * input-value address of that channel's raw AD reading, a translated caption cut to fit the
 * caller's buffer without splitting a UTF-8 character, and zero decimals.
 */
#include "CaliParam.h"

#include <QCoreApplication>
#include <cstring>

#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Copies UTF-8 text, never splitting a character, so a short buffer holds a
// shorter but still valid text.
void CopyLabel(char* dest, uint8_t capacity, const char* text) {
    if (dest == nullptr || capacity == 0) return;
    size_t length = std::strlen(text);
    // Example with capacity 4 and the text "AD" followed by a three-byte character: length becomes
    // 3, and text[3] is that character's second byte. The loop steps back to 2, leaving "AD".
    if (length > static_cast<size_t>(capacity - 1)) {
        length = capacity - 1;
        while (length > 0 && IsContinuationByte(text[length])) --length;
    }
    std::memcpy(dest, text, length);
    dest[length] = '\0';
}

}  // namespace

int32_t IsCaliParam(uint16_t address, uint16_t* adAddress, char* label, uint8_t capacity,
                    uint8_t* decimals) {
    // A negative channel means the address lies in no calibration block; the outputs are then left
    // untouched.
    const int32_t channel = CaliChannelOfAddress(address);
    if (channel < 0) return 0;
    if (adAddress != nullptr) *adAddress = static_cast<uint16_t>(kAdValueBase + channel);
    // The temporary returned by toUtf8 lives until the end of the full expression, so constData
    // stays valid while CopyLabel runs.
    CopyLabel(label, capacity,
              QCoreApplication::translate("CaliParam", "AD码值").toUtf8().constData());
    if (decimals != nullptr) *decimals = 0;
    return 1;
}

}  // namespace tarvo
