#pragma once
// The command line's operation context: SIGINT, SIGTERM and SIGHUP ask the
// running operation to stop, and cancel the transaction under way, so a dead
// line never holds the user for the whole time-out and retries. (No
// command-line operation owes the module a clean-up transaction after a
// cancel.) A stdout nobody reads any more stops it too; SIGPIPE is ignored.

#include "modbus/ModbusMaster.h"
#include "module/OperationContext.h"

namespace tarvo::cli {

class SignalContext final : public IOperationContext {
  public:
    // Installs the handlers; `verbose` shows each report on stderr.
    explicit SignalContext(bool verbose);
    // Restores the default handlers.
    ~SignalContext() override;
    SignalContext(const SignalContext&) = delete;
    SignalContext& operator=(const SignalContext&) = delete;

    void Report(const OperationProgress& progress) override;
    void Report(const std::string& text, int step = 0, int steps = 0) override;
    bool Cancelled() const override;

    // The master whose transactions a signal cancels (null: none).
    void SetMaster(TModbusMaster* master);

  private:
    bool verbose_;
};

}  // namespace tarvo::cli
