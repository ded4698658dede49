#pragma once
// Reading one parameter page from the module: which rows it shows (the
// status query of every row), the key, then each shown row's value, handed
// to a sink as they arrive so a window can draw them while the rest is read.
//
// The first transaction that gets no reply ends the fill (a silent module
// would otherwise cost one time-out per row); a failed status query of one
// row (an exception reply) only leaves that row out, and a failed value read
// ends the fill, as before. A page none of whose status queries succeeded
// was not read at all: that fill failed, it is not an empty page.
#include <cstdint>
#include <vector>

#include "OperationContext.h"
#include "ParamStatus.h"
#include "modbus/RegisterAccess.h"

namespace tarvo {

class IPageFillSink {
  public:
    virtual ~IPageFillSink() = default;
    // The module shows `rowCount` rows of the page (called once, before the rest).
    virtual void LayOut(uint8_t rowCount) = 0;
    // The rows to place, in order (the first pass: their addresses).
    virtual void Rows(const std::vector<ShownRow>& rows) = 0;
    // Row `index` of those rows has `value`.
    virtual void Value(int index, const ShownRow& row, float value) = 0;
};

constexpr int32_t kFillOk = 1;
constexpr int32_t kFillEmpty = 0;       // the module shows no row of this page
constexpr int32_t kFillFailed = -1;     // a transaction failed (not a time-out)
constexpr int32_t kFillTimedOut = -2;   // the module stopped answering
constexpr int32_t kFillCancelled = -3;  // the user cancelled; nothing sent since

// Fills page `group` through `access`, reporting progress to `context` (the
// page, then each row of it) and stopping at its cancel. A fill that ends
// kFillFailed or kFillTimedOut gives in `lineResult` (when not null) the
// master's result code of the transaction that failed.
int32_t FillPage(IRegisterAccess& access, ICaller* caller, uint8_t slave, uint8_t group,
                 int32_t accessCode, IOperationContext& context, IPageFillSink& sink,
                 int32_t* lineResult = nullptr);

}  // namespace tarvo
