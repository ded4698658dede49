#pragma once
// Small hand-made catalogues for exercising the index build on shapes the
// real catalogues never take.

#include <cstdint>
#include <deque>
#include <vector>

#include "paramdb/ParamTypes.h"

namespace tarvo::test {

class FixtureCatalogue {
  public:
    FixtureCatalogue();  // group 0 with its placeholder row
    // A group whose rows have these addresses, in this row order.
    FixtureCatalogue& Add(uint8_t flags, const std::vector<int32_t>& addresses);
    int32_t Build();  // ParamBuildIndexFrom over the groups added so far
    const ParamGroup* groups() const { return groups_.data(); }

  private:
    std::deque<std::vector<ParamDescriptor>> rows_;  // deque: row storage never moves
    std::vector<ParamGroup> groups_;
};

}  // namespace tarvo::test
