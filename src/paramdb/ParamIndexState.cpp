/*
 * Resolves which ParamIndex the catalogue functions use and supplies bounds-checked row and status
 * lookups over it. ParamIndexInView tries the calling thread's scoped index first, then the
 * process-wide shown index, then a function-local static that lives as long as the process. Each
 * scope saves the thread's previous pointer and restores it on destruction, so nested scopes
 * unwind in order.
 */
#include "ParamIndexState.h"

#include <atomic>

#include "ParamDb.h"

namespace tarvo {

namespace {

ParamIndex& OwnIndex() {
    static ParamIndex index;
    return index;
}

// Set by the window's thread while no module work runs, read by the worker
// that then runs it: atomic, so a view switched meanwhile is never torn.
std::atomic<ParamIndex*> g_shown{nullptr};
thread_local ParamIndex* t_scoped = nullptr;

}  // namespace

ParamIndexScope::ParamIndexScope(ParamIndex& index) : previous_(t_scoped) {
    t_scoped = &index;
}

ParamIndexScope::~ParamIndexScope() {
    t_scoped = previous_;
}

void ParamShowIndex(ParamIndex* index) {
    g_shown.store(index);
}

ParamIndex* ParamShownIndex() {
    return g_shown.load();
}

ParamIndex& ParamIndexInView() {
    if (t_scoped != nullptr) return *t_scoped;
    ParamIndex* shown = g_shown.load();
    return shown != nullptr ? *shown : OwnIndex();
}

ParamIndex& ActiveIndex() {
    return ParamIndexInView();
}

uint8_t RowCountOf(const ParamGroup& group) {
    // A parent counts zero rows whatever rowCount holds, so its rows get neither status bytes nor
    // index entries.
    return (group.flags & 0x0F) == kGroupParent ? 0 : group.rowCount;
}

bool IsBadIndex(const ParamIndex& index, uint8_t group, uint8_t row) {
    return group >= index.groupCount || row >= RowCountOf(index.groups[group]);
}

const ParamDescriptor* RowAt(const ParamIndex& index, uint8_t group, uint8_t row) {
    if (IsBadIndex(index, group, row)) return nullptr;
    return &index.groups[group].firstRow[row];
}

uint8_t* StatusAt(ParamIndex& index, uint8_t group, uint8_t row) {
    if (IsBadIndex(index, group, row) || group >= index.firstPosition.size()) return nullptr;
    const std::size_t position = index.firstPosition[group] + row;
    return position < index.status.size() ? &index.status[position] : nullptr;
}

}  // namespace tarvo
