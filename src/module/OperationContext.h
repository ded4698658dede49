#pragma once
// What a module operation sees of whoever runs it: a place to say what it is
// doing and how far it has got, and whether the user asked it to stop. The
// window's operation runner and the command-line tool each pass their own, so
// one operation serves both.

#include <string>

namespace tarvo {

struct OperationProgress;

class IOperationContext {
  public:
    virtual ~IOperationContext() = default;
    // What a module procedure is doing now and how far: a step and the values
    // it names (OperationProgress.h); each front words it.
    virtual void Report(const OperationProgress& progress) = 0;
    // What a front's own operation is doing now, already in the front's
    // words (UTF-8), and how far: step `step` of `steps` (0 of 0 when it
    // cannot tell). Module procedures never call it.
    virtual void Report(const std::string& text, int step = 0, int steps = 0) = 0;
    // True once the user asked to stop. An operation checks it between
    // transactions and then ends at once, after any clean-up it owes the
    // module (leaving calibration mode, restoring an input type).
    virtual bool Cancelled() const = 0;
};

// Reports nowhere and is never cancelled: for callers that run an operation
// straight through (tests, the soak).
class NullOperationContext final : public IOperationContext {
  public:
    void Report(const OperationProgress&) override {}
    void Report(const std::string&, int = 0, int = 0) override {}
    bool Cancelled() const override { return false; }
};

}  // namespace tarvo
