/*
 * Builds per-slave knowledge from the exchanges heard. Observe matches answered reads of function
 * 103 against the identity blocks or the channel-count register, and answered reads of function 4
 * from register 0 against a full poll. TakeIdentity collects identity blocks until the text is
 * whole, then parses its firmware. FirmwareOf and DecoderFor prefer that firmware over the user's
 * catalogue choice.
 */
#include "HeardModules.h"

#include <cstring>

#include "module/ModuleConnection.h"
#include "module/ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

constexpr int kIdentityBlockRegisters = 8;
constexpr int kIdentityBlocks = 4;
constexpr int kBlockBytes = 2 * kIdentityBlockRegisters;
constexpr uint8_t kAllBlocks = (1 << kIdentityBlocks) - 1;
// A firmware of either catalogue, for a choice made by hand.
constexpr int32_t kOlderFirmware = kNewCatalogueVersion - 1;
constexpr int32_t kNewerFirmware = kNewCatalogueVersion;

// A reply is address, function, byte count, data and CRC, so a read of 8 registers must be 21
// bytes long.
bool AnsweredRead(const HeardEntry& e, uint8_t function) {
    const TransactionRecord& r = e.record;
    return r.heard == HeardAs::Exchange && r.result == 0 && r.function == function &&
           e.reply.size() == 5u + 2u * r.count;
}

// A text is whole when the blocks from the first on end in one holding a
// NUL (or all four were heard).
bool IdentityWhole(const HeardModule& m) {
    // With blocks 0 and 1 heard and a NUL in block 1, the text is whole. A missing block before
    // the one holding a NUL keeps the text incomplete.
    for (int i = 0; i < kIdentityBlocks; ++i) {
        if ((m.blocks & (1 << i)) == 0) return false;
        if (std::memchr(m.identity.data() + kBlockBytes * i, 0, kBlockBytes)) return true;
    }
    return m.blocks == kAllBlocks;
}

}  // namespace

bool HeardModules::TakeIdentity(HeardModule& m, const TransactionRecord& r, const uint8_t* data) {
    const int offset = r.start - kIdentityRegister;
    // Only whole, aligned 8-register blocks count. Observe has already held the start to the four
    // blocks, so the block index is 0 to 3.
    if (offset % kIdentityBlockRegisters != 0 || r.count != kIdentityBlockRegisters) return false;
    const int block = offset / kIdentityBlockRegisters;
    // The text is the bytes in the order they travelled.
    std::memcpy(m.identity.data() + kBlockBytes * block, data, kBlockBytes);
    m.blocks |= static_cast<uint8_t>(1 << block);
    if (!IdentityWhole(m)) return false;
    const int32_t firmware = ParseFirmwareVersion(m.identity.data(), kIdentitySize, kModelCode);
    // A failed parse, or a firmware already known, reports no change.
    if (firmware <= 0 || firmware == m.firmware) return false;
    m.firmware = firmware;
    return true;
}

bool HeardModules::Observe(const HeardEntry& e) {
    const TransactionRecord& r = e.record;
    HeardModule& m = modules_[r.slave];
    // Skips the address, function and byte count.
    const uint8_t* data = e.reply.data() + 3;
    if (AnsweredRead(e, 103)) {
        if (r.start >= kIdentityRegister &&
            r.start < kIdentityRegister + kIdentityBlocks * kIdentityBlockRegisters)
            return TakeIdentity(m, r, data);
        const int32_t firmware = FirmwareOf(r.slave);
        // The channel count is read as a 32-bit value, hence two registers. A count out of range
        // or unchanged reports no change.
        if (firmware > 0 && r.start == ChannelCountRegister(firmware) && r.count == 2) {
            const uint8_t channels = TruncateToUint8(r.values[0]);
            if (channels == 0 || channels > kMaxModuleChannels || m.channels == channels)
                return false;
            m.channels = channels;
            m.channelsTold = true;
            return true;
        }
    }
    // A poll of every live value: the channels and both cold junctions.
    if (AnsweredRead(e, 4) && r.start == 0 && !m.channelsTold) {
        // Each value takes two registers, and two of the values are the cold junctions: count 12
        // gives 6 values and so 4 channels. This guess is skipped once CHANS has told the count.
        const int channels = r.count / 2 - 2;
        if (r.count % 2 != 0 || channels < 1 || channels > kMaxModuleChannels ||
            channels == m.channels)
            return false;
        m.channels = static_cast<uint8_t>(channels);
        return true;
    }
    return false;
}

bool HeardModules::SetChoice(CatalogueChoice choice) {
    if (choice == choice_) return false;
    choice_ = choice;
    return true;
}

int32_t HeardModules::FirmwareOf(uint8_t slave) const {
    // The identity's firmware wins over the choice. FromIdentity with no identity heard gives 0.
    if (modules_[slave].firmware > 0) return modules_[slave].firmware;
    switch (choice_) {
        case CatalogueChoice::Older:
            return kOlderFirmware;
        case CatalogueChoice::Newer:
            return kNewerFirmware;
        case CatalogueChoice::FromIdentity:
            break;
    }
    return 0;
}

std::shared_ptr<const TransactionDecoder> HeardModules::DecoderFor(uint8_t slave) const {
    const int32_t firmware = FirmwareOf(slave);
    // Without a firmware, a default-constructed decoder is returned.
    if (firmware <= 0) return std::make_shared<const TransactionDecoder>();
    // The display decimals are the module's to tell; the catalogue's own
    // places stand for the parameters.
    return std::make_shared<const TransactionDecoder>(firmware, modules_[slave].channels, nullptr,
                                                      std::vector<uint8_t>{});
}

std::string HeardModules::IdentityOf(uint8_t slave) const {
    const auto& text = modules_[slave].identity;
    // strnlen bounds the length by the array, so a text with no NUL gives all of its bytes.
    return std::string(reinterpret_cast<const char*>(text.data()),
                       strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
}

}  // namespace tarvo
