#pragma once
// A module without a line that holds a value for every row of the catalogue
// its firmware selects, whatever the row's range, and answers the status
// query as a module does (valid bits, the decimals of real rows), so the
// save itself can be run over every row of a catalogue.

#include <cstdint>
#include <map>

#include "modbus/RegisterAccess.h"
#include "module/ModuleConnection.h"

namespace tarvo::test {

class CatalogueModule : public IRegisterAccess {
  public:
    // Builds the parameter index for `firmware` and unlocks level 4, as
    // connecting and giving the code would.
    explicit CatalogueModule(int32_t firmware);

    const float* ReadInputValues(ICaller*, uint8_t, int32_t* result, uint8_t, uint16_t,
                                 float*) override;
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override;
    bool Aborted() const override { return false; }

    ModuleInfo Info() const;
    int32_t AccessCodeNow() const { return accessCode_; }

    std::map<int32_t, float> values;  // by parameter address; absent ones hold 0

  private:
    int32_t firmware_;
    int32_t accessCode_;
    float key_ = 0.0f;
};

}  // namespace tarvo::test
