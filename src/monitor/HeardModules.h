#pragma once
// What the monitor learns of the modules on a line from the exchanges it
// hears: a module's identity text as the other master reads its identity
// registers (function 103 at 24320..24351, four blocks of eight), which
// names its firmware and so its catalogue; its channel count from "CHANS"
// or from a poll of all its live values (input registers 0 to
// 2 × (channels + 2) − 1). With a catalogue chosen by the user, a module
// whose identity was not heard is decoded by that one.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "HeardEntry.h"
#include "module/Identity.h"
#include "module/TransactionDecoder.h"

namespace tarvo {

enum class CatalogueChoice : uint8_t { FromIdentity, Older, Newer };

struct HeardModule {
    std::array<uint8_t, kIdentitySize> identity{};
    uint8_t blocks = 0;         // identity blocks heard, a bit each
    int32_t firmware = 0;       // 0 until the identity names it
    uint8_t channels = 0;       // 0 until told
    bool channelsTold = false;  // by CHANS (a poll's length only guesses)
};

class HeardModules {
  public:
    // True when what is known of the entry's slave changed.
    bool Observe(const HeardEntry& entry);
    // True when that changes what any slave is decoded by.
    bool SetChoice(CatalogueChoice choice);
    CatalogueChoice Choice() const { return choice_; }

    // What `slave` is decoded by: its catalogue and channels, or what
    // every module shares when neither is known.
    std::shared_ptr<const TransactionDecoder> DecoderFor(uint8_t slave) const;
    const HeardModule& Module(uint8_t slave) const { return modules_[slave]; }
    // The identity text heard, up to its first NUL.
    std::string IdentityOf(uint8_t slave) const;
    // The firmware a slave's decoding goes by: the identity's, else the
    // choice's (0: none).
    int32_t FirmwareOf(uint8_t slave) const;

  private:
    bool TakeIdentity(HeardModule& module, const TransactionRecord& r, const uint8_t* data);
    std::array<HeardModule, 256> modules_{};
    CatalogueChoice choice_ = CatalogueChoice::FromIdentity;
};

}  // namespace tarvo
