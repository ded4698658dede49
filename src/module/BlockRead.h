#pragma once
// Reading many parameters with few requests: consecutive addresses go into one
// function-103 read of several values. A module that refuses such a read (an
// exception, or no usable reply) gets one-value reads for that run instead,
// and the run is remembered so later reads in the session go straight to them.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "module/ConfigTypes.h"
#include "module/OperationContext.h"
#include "module/ReadFailure.h"

namespace tarvo {

// Longest run read in one request: 32 values, a 133-byte reply, well inside
// the 256-byte frames of both sides.
constexpr int kMaxRunValues = 32;

// Runs the module would not answer as a whole, kept for a session (one
// connection): the window holds one, the command-line tool one per process.
class RunReadMemory {
  public:
    bool Failed(int32_t start, int count) const { return failed_.count({start, count}) != 0; }
    void MarkFailed(int32_t start, int count) { failed_.insert({start, count}); }
    void Clear() { failed_.clear(); }
    size_t Size() const { return failed_.size(); }

  private:
    std::set<std::pair<int32_t, int>> failed_;
};

struct AddressRunSpan {
    int32_t start = 0;
    int count = 0;
};

// `addresses` ascending and distinct; runs of consecutive addresses, none
// longer than `maxValues`.
std::vector<AddressRunSpan> SplitIntoRuns(const std::vector<int32_t>& addresses, int maxValues);

enum class ReadMode {
    Runs,     // run reads where the module answers them
    OneByOne  // one value per request (the way the pages read)
};

// Which values a read fetches: what the status query key makes the module
// answer with (status words), or the values themselves.
enum class ReadWhat { Status, Values };

// Reads every address of `addresses` (ascending, distinct) into `values`
// (same order). Status: the status query key is written before each read,
// and a run read counts as refused unless every word in it is a valid status
// word (then the rows' own answers decide).
// Values: the access code once, before the first read (and again after a run
// read failed, as the module may have dropped it). kConfigOk, kConfigCancelled,
// or kConfigReadFailed with the failed transaction in `failure` (may be null).
int32_t ReadAddresses(const ModuleLink& link, const std::vector<int32_t>& addresses, ReadWhat what,
                      ReadMode mode, RunReadMemory* memory, IOperationContext& context,
                      std::vector<float>* values, ReadFailure* failure);

}  // namespace tarvo
