#include "BlockRead.h"

#include "ParamStatus.h"
#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// The result code of a failed read; a read that failed without one (the lock
// was not obtained) counts as a time-out.
constexpr int32_t kRunRefused = 0;

int32_t FailureCode(int32_t result) {
    return result == 0 ? 16 : result;
}

int32_t WriteReadKey(const ModuleLink& link, ReadWhat what) {
    return WriteKey(link.access, link.caller, link.slave,
                    what == ReadWhat::Status ? StatusQueryKey() : link.accessCode);
}

class AddressReader {
  public:
    AddressReader(const ModuleLink& link, ReadWhat what, ReadFailure* failure)
        : link_(link), what_(what), failure_(failure) {}

    // One request for the whole run: kConfigOk; kRunRefused when the read
    // failed (the caller falls back to single reads); kConfigReadFailed when
    // the key before it could not be written.
    int32_t ReadRun(const AddressRunSpan& run, float* out) {
        if (int32_t key = KeyBeforeRead(); key != kConfigOk) return key;
        const float* got = link_.access.ReadParamValues(link_.caller, link_.slave, nullptr,
                                                        static_cast<uint8_t>(run.count),
                                                        ParamRegister(run.start), out);
        if (got == nullptr) return kRunRefused;
        // A module that answers the status query for the first value only
        // would hand values back as status words: such a run is read value
        // by value instead of being taken for missing pages.
        if (what_ == ReadWhat::Status) {
            for (int k = 0; k < run.count; ++k)
                if ((TruncateToInt32(out[k]) & kStatusValidBits) != kStatusValidBits)
                    return kRunRefused;
        }
        return kConfigOk;
    }

    int32_t ReadOne(int32_t address, float* out) {
        if (int32_t key = KeyBeforeRead(); key != kConfigOk) return key;
        int32_t result = 0;
        const float* got = link_.access.ReadParamValues(link_.caller, link_.slave, &result, 1,
                                                        ParamRegister(address), out);
        if (got != nullptr) return kConfigOk;
        return Fail(FailureCode(result));
    }

  private:
    // Status words answer only the one read after the status query key, so
    // that key goes before every read; the access code once is enough.
    int32_t KeyBeforeRead() {
        if (what_ == ReadWhat::Values && accessKeyWritten_) return kConfigOk;
        const int32_t written = WriteReadKey(link_, what_);
        if (written < 0) return Fail(written == -1 ? 16 : -written);
        accessKeyWritten_ = what_ == ReadWhat::Values;
        return kConfigOk;
    }

    int32_t Fail(int32_t code) {
        if (failure_) {
            failure_->kind = ReadFailureKind::Line;
            failure_->lineResult = code;
        }
        return kConfigReadFailed;
    }

    const ModuleLink& link_;
    ReadWhat what_;
    ReadFailure* failure_;
    bool accessKeyWritten_ = false;
};

}  // namespace

std::vector<AddressRunSpan> SplitIntoRuns(const std::vector<int32_t>& addresses, int maxValues) {
    std::vector<AddressRunSpan> runs;
    for (int32_t address : addresses) {
        if (!runs.empty() && runs.back().start + runs.back().count == address &&
            runs.back().count < maxValues) {
            ++runs.back().count;
        } else {
            runs.push_back({address, 1});
        }
    }
    return runs;
}

int32_t ReadAddresses(const ModuleLink& link, const std::vector<int32_t>& addresses, ReadWhat what,
                      ReadMode mode, RunReadMemory* memory, IOperationContext& context,
                      std::vector<float>* values, ReadFailure* failure) {
    values->assign(addresses.size(), 0.0f);
    AddressReader reader(link, what, failure);
    const int maxValues = mode == ReadMode::Runs ? kMaxRunValues : 1;
    const std::vector<AddressRunSpan> runs = SplitIntoRuns(addresses, maxValues);
    size_t index = 0;
    for (const AddressRunSpan& run : runs) {
        if (context.Cancelled()) return kConfigCancelled;
        float* out = values->data() + index;
        const bool tryRun = run.count > 1 && !(memory && memory->Failed(run.start, run.count));
        if (tryRun) {
            const int32_t got = reader.ReadRun(run, out);
            // A read that failed because the user stopped the operation says
            // nothing about the module.
            if (got != kConfigOk && context.Cancelled()) return kConfigCancelled;
            if (got == kConfigReadFailed) return got;
            if (got == kConfigOk) {
                index += run.count;
                continue;
            }
        }
        if (tryRun && memory) memory->MarkFailed(run.start, run.count);
        for (int k = 0; k < run.count; ++k) {
            if (context.Cancelled()) return kConfigCancelled;
            if (reader.ReadOne(run.start + k, out + k) != kConfigOk)
                return context.Cancelled() ? kConfigCancelled : kConfigReadFailed;
        }
        index += run.count;
    }
    return kConfigOk;
}

}  // namespace tarvo
