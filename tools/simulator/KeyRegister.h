#pragma once
// Parameter address 0 (registers 0 and 1): the access code written there
// sets the level that writes need; the status query key makes the next
// parameter read answer with status words instead of values.

#include <cstdint>

namespace tarvo::sim {

class KeyRegister {
  public:
    // Takes a key as written: the float of the code's whole number.
    void Write(float key);

    // Level 1 to 4 of the last code (code i of either table grants i + 1);
    // 0 for 0 or any code the tables do not hold.
    uint8_t Level() const { return level_; }

    // True once, for the first parameter read after the status query key.
    bool TakeStatusQuery();
    bool StatusQueryArmed() const { return statusQuery_; }

  private:
    uint8_t level_ = 0;
    bool statusQuery_ = false;
};

// The access level a code grants.
uint8_t LevelOfCode(int64_t code);

}  // namespace tarvo::sim
