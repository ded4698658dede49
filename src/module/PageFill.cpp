/*
 * Fills one parameter page from a module. It counts the group's rows, writes the access key, then
 * reads each shown row's value. Progress goes to the context and rows and values to the sink, in
 * the order LayOut, Rows, then Value for each row. All transactions pass through an
 * OperationAccess, so a cancel or the first time-out ends the fill.
 */
#include "PageFill.h"

#include <string>

#include "OperationAccess.h"
#include "OperationProgress.h"
#include "ParamTransfer.h"
#include "modbus/Modbus.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// As the catalogue holds it: the progress is worded, and worded again after
// a change of language, by the front.
std::string GroupSourceName(uint8_t group) {
    char name[kTextSize + 1] = {};
    ParamGroupSourceName(group, name, kTextSize);
    // The buffer has one byte beyond kTextSize and is zero-filled, so the name stays terminated.
    return name;
}

}  // namespace

int32_t FillPage(IRegisterAccess& master, ICaller* caller, uint8_t slave, uint8_t group,
                 int32_t accessCode, IOperationContext& context, IPageFillSink& sink,
                 int32_t* lineResult) {
    // With stopAtTimeout set, after one time-out every later transaction fails at once.
    OperationAccess access(master, context, true);
    auto stopped = [&](int32_t otherwise) {
        // A cancel outranks a time-out; lineResult is set only for outcomes other than a cancel.
        if (context.Cancelled()) return kFillCancelled;
        if (lineResult) *lineResult = access.LastFailure();
        if (access.TimedOut()) return kFillTimedOut;
        return otherwise;
    };
    const std::string page = GroupSourceName(group);
    context.Report(OperationProgress(ProgressStep::FillingPage, 0, 0, page));

    const uint8_t counted = CountParamRows(access, caller, slave, group);
    if (context.Cancelled() || access.TimedOut()) return stopped(kFillFailed);
    // Zero rows with no failed transaction mean an empty page; zero rows after a failure mean the
    // fill failed.
    if (counted == 0) return access.LastFailure() != kResultOk ? stopped(kFillFailed) : kFillEmpty;
    sink.LayOut(counted);

    // The key is written before any row value is read.
    if (WriteKey(access, caller, slave, accessCode) < 0) return stopped(kFillFailed);
    // Judged once, so both passes place the same rows.
    const std::vector<ShownRow> rows = ShownRows(group);
    sink.Rows(rows);

    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        // Rows are reported from 1, so the last row reports `total` of `total`.
        context.Report(OperationProgress(ProgressStep::FillingPageRow, i + 1, total, page));
        float value = 0.0f;
        if (ReadParam(access, caller, slave, rows[i].address, &value) < 0)
            return stopped(kFillFailed);
        sink.Value(i, rows[i], value);
    }
    return kFillOk;
}

}  // namespace tarvo
