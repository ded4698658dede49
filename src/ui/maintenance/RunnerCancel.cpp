/*
 * Answers the cancel query from the runner given at construction.
 */
#include "RunnerCancel.h"

#include "session/OperationRunner.h"

namespace tarvo {

bool RunnerCancel::Cancelled() const {
    return runner_->Cancelled();
}

}  // namespace tarvo
