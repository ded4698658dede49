/*
 * Builds a small parameter catalogue in memory for ParamBuildIndexFrom. The constructor seeds
 * group 0 with a placeholder row shaped like the real catalogues' one; each Add appends a group
 * whose rows are named P plus their address; Build indexes only the groups added before it.
 */
#include "FixtureCatalogue.h"

#include <cstdio>

#include "paramdb/ParamDb.h"

namespace tarvo::test {

FixtureCatalogue::FixtureCatalogue() {
    rows_.push_back({ParamDescriptor{"INVA", 0, 0x3F, 0, 0, 0, 0, 0, nullptr}});
    groups_.push_back(ParamGroup{0, 0, 1, 0, rows_.back().data(), "INVALID"});
}

FixtureCatalogue& FixtureCatalogue::Add(uint8_t flags, const std::vector<int32_t>& addresses) {
    std::vector<ParamDescriptor> rows;
    for (int32_t address : addresses) {
        ParamDescriptor row{"", address, 0x3F, 0x1100, 0, 0, 0, 9, nullptr};
        std::snprintf(row.name, sizeof row.name, "P%d", address);
        rows.push_back(row);
    }
    rows_.push_back(std::move(rows));
    ParamGroup group{flags, 0x01, static_cast<uint8_t>(addresses.size()), 0, rows_.back().data(),
                     ""};
    // Named before the push, so the first Add makes G1.
    std::snprintf(group.name, sizeof group.name, "G%zu", groups_.size());
    groups_.push_back(group);
    return *this;
}

int32_t FixtureCatalogue::Build() {
    return ParamBuildIndexFrom(groups_.data(), static_cast<uint8_t>(groups_.size()));
}

}  // namespace tarvo::test
