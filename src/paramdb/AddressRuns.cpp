#include "AddressRuns.h"

namespace tarvo {
namespace {

// A row continues the current run only when it is the next row of the same
// group at the next address; a group's row 0 always opens a run.
bool Continues(const AddressedRow& previous, const AddressedRow& current) {
    return current.group == previous.group && current.row != 0 &&
           current.address == previous.address + 1 && current.row == previous.row + 1;
}

}  // namespace

std::vector<AddressRun> ScanRuns(const std::vector<AddressedRow>& rows) {
    std::vector<AddressRun> runs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AddressedRow& row = rows[i];
        if (i == 0 || !Continues(rows[i - 1], row)) {
            runs.push_back({row.address, row.group, row.row, 0});
        }
        ++runs.back().length;
    }
    return runs;
}

}  // namespace tarvo
