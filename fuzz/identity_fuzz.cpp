// Arbitrary identity texts, as the module's registers deliver them and as a
// plain buffer: the version must come out of the 64 bytes alone, and only a
// text holding the model code may yield one.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "FuzzPort.h"
#include "module/Identity.h"

namespace {

using namespace tarvo;

constexpr char kModel[] = "KVT742";

// Hands out the fuzz bytes as the values of identity blocks; a block the
// input cannot fill fails like a time-out.
class BlockAccess : public IRegisterAccess {
  public:
    explicit BlockAccess(fuzz::FuzzInput* in) : in_(in) {}
    const float* ReadInputValues(ICaller*, uint8_t, int32_t*, uint8_t, uint16_t, float*) override {
        return nullptr;
    }
    const float* ReadParamValues(ICaller*, uint8_t, int32_t*, uint8_t n, uint16_t,
                                 float* dest) override {
        size_t got = 0;
        const uint8_t* bytes = in_->Take(4u * n, &got);
        if (got < 4u * n) return nullptr;
        std::memcpy(dest, bytes, got);
        return dest;
    }
    int32_t WriteParamValue(ICaller*, uint8_t, float, uint16_t) override { return -16; }
    bool Aborted() const override { return false; }

  private:
    fuzz::FuzzInput* in_;
};

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parser alone, on exactly the bytes given (no NUL promised), so that
    // a read past the end shows up under AddressSanitizer.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::memcpy(copy, data, size);
    const int32_t direct = ParseFirmwareVersion(copy, size, kModel);
    const std::string_view text(reinterpret_cast<char*>(copy),
                                strnlen(reinterpret_cast<char*>(copy), size));
    if (text.find(kModel) == std::string_view::npos) Require(direct == 0);
    if (direct != 0) Require(text.rfind('-') != std::string_view::npos);
    std::free(copy);

    fuzz::FuzzInput in(data, size);
    BlockAccess access(&in);
    ICaller caller;
    uint8_t identity[kIdentitySize + 8];
    std::memset(identity, 0xAA, sizeof identity);
    const int32_t version = IdentifyModule(access, &caller, 1, kModel, identity);
    for (size_t i = kIdentitySize; i < sizeof identity; ++i) Require(identity[i] == 0xAA);
    if (version > 0) {
        const std::string_view id(reinterpret_cast<char*>(identity),
                                  strnlen(reinterpret_cast<char*>(identity), kIdentitySize));
        Require(id.find(kModel) != std::string_view::npos);
    }
    return 0;
}
