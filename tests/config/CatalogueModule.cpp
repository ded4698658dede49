/*
 * Answers register reads and writes from memory, standing in for a module on a line. A write to
 * register 0 sets a key. Any other write stores its value under parameter address reg / 2. Each
 * later ReadParamValues returns those stored values, or a catalogue-built status word per row
 * while the key equals the status query key. ParamBuildIndex and ParamSetAccessCode take no
 * handle, so the constructor sets state that later catalogue lookups share.
 */
#include "CatalogueModule.h"

#include <cstring>
#include <string>

#include "module/CatalogueLookup.h"
#include "module/ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo::test {
namespace {

constexpr uint32_t kStatusValid = (1u << 20) | (1u << 21);

// Bits 8 to 10 of a real row's decimalWord move to bits 12 to 14; missing or non-real rows keep 0
// there. For example, three decimals give 3145728 + 12288 = 3158016, which is below 2^24, so the
// float holds it exactly.
float StatusWord(int32_t firmware, int32_t address) {
    uint8_t status = 0;
    const CatalogueRow found = FindCatalogueRow(firmware, address);
    if (found.row != nullptr && (found.row->attributes & 0xF00) == kKindReal)
        status = static_cast<uint8_t>((found.row->decimalWord >> 8) & 0x07);
    return static_cast<float>(kStatusValid | (uint32_t{status} << 12));
}

}  // namespace

CatalogueModule::CatalogueModule(int32_t firmware)
    : firmware_(firmware), accessCode_(AccessCode(0, 3)) {
    ParamBuildIndex(firmware);
    ParamSetAccessCode(accessCode_);
}

const float* CatalogueModule::ReadInputValues(ICaller*, uint8_t, int32_t* result, uint8_t, uint16_t,
                                              float*) {
    if (result) *result = 2;  // no live values here
    return nullptr;
}

const float* CatalogueModule::ReadParamValues(ICaller*, uint8_t, int32_t* result, uint8_t n,
                                              uint16_t start, float* dest) {
    const bool status = key_ == KeyValue(StatusQueryKey());
    for (uint8_t k = 0; k < n; ++k) {
        // Each parameter spans two registers, so start 1032 with n 11 reads addresses 516 to 526.
        const int32_t address = start / 2 + k;
        const auto held = values.find(address);
        dest[k] = status                 ? StatusWord(firmware_, address)
                  : held == values.end() ? 0.0f
                                         : held->second;
    }
    if (result) *result = 1;
    return dest;
}

// An odd register truncates to the same address as the even one below it, and the call reports 1
// whatever the register.
int32_t CatalogueModule::WriteParamValue(ICaller*, uint8_t, float value, uint16_t reg) {
    if (reg == 0) {
        key_ = value;
    } else {
        values[reg / 2] = value;
    }
    return 1;
}

ModuleInfo CatalogueModule::Info() const {
    ModuleInfo info;
    info.slave = 1;
    info.firmware = firmware_;
    info.channelCount = 8;
    const std::string identity = "KVT742-" + std::to_string(firmware_);
    std::memcpy(info.identity.data(), identity.data(), identity.size());
    return info;
}

}  // namespace tarvo::test
