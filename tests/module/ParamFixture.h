#pragma once
// A small catalogue with the shapes the module operations care about: an input
// group at 516..526 (real, enumeration, integer, read-only, hidden and level-4
// rows), a common group holding the reserved address 1 and an enumeration
// whose option stretch runs off the end of the option table, and a
// calibration group at 4096..4105.

#include <cstdint>

namespace tarvo::test {

constexpr uint8_t kInputGroup = 1;
constexpr uint8_t kCommonGroup = 2;
constexpr uint8_t kCaliGroup = 3;

// Rows of the input group worth naming.
constexpr int32_t kRealAddress = 516;
constexpr int32_t kTypeAddress = 518;      // 26 options "-OFF" .. "电位器"
constexpr int32_t kIntegerAddress = 519;   // minimum 0, maximum 10
constexpr int32_t kReadOnlyAddress = 521;  // attribute 0x80
constexpr int32_t kHiddenAddress = 523;    // attribute 0x10
constexpr int32_t kLevel4Address = 524;
// Common group: option stretch starting at entry 60 with maximum 10, so only
// five options exist in the table.
constexpr int32_t kShortEnumAddress = 5;

// Builds the index over the fixture and sets the access code of `level`
// (1..4; 0 for none).
void UseFixtureCatalogue(int level);

}  // namespace tarvo::test
