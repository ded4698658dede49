#pragma once
// A register access without a line: answers from two register maps (input
// values for function 4, parameters for 103; writes land in the parameter
// map), records every transaction, and fails the ones a test names.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "modbus/RegisterAccess.h"

namespace tarvo::test {

struct Transaction {
    int function = 0;  // 4, 103 or 102
    uint16_t reg = 0;
    uint8_t count = 0;   // values read; 1 for a write
    float value = 0.0f;  // the value written

    friend bool operator==(const Transaction&, const Transaction&) = default;
};

Transaction Read4(uint16_t reg, uint8_t count = 1);
Transaction Read103(uint16_t reg, uint8_t count = 1);
Transaction Write102(uint16_t reg, float value);

class FakeRegisterAccess : public IRegisterAccess {
  public:
    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override;
    bool Aborted() const override { return false; }

    std::map<uint16_t, float> inputs;  // by first register
    std::map<uint16_t, float> params;  // by first register
    std::vector<Transaction> log;
    // The result code a failed read gives: an exception reply (illegal
    // register address) unless a test says otherwise.
    int32_t readFailure = 2;

    // Transaction number `index` (0-based) fails.
    void FailTransaction(size_t index) { failIndices_.insert(index); }
    // Every transaction of `function` at `reg` fails.
    void FailRegister(int function, uint16_t reg) { failRegisters_.insert({function, reg}); }

  private:
    bool Fails(int function, uint16_t reg);
    const float* Read(int function, const std::map<uint16_t, float>& map, uint8_t n, uint16_t start,
                      float* dest, int32_t* result);

    std::set<size_t> failIndices_;
    std::set<std::pair<int, uint16_t>> failRegisters_;
};

}  // namespace tarvo::test
