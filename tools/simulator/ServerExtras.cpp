/*
 * Null-safe helpers let the serving loop treat a missing control channel or other master as
 * absent: no descriptor, no action and an unchanged wait.
 */
#include "ServerExtras.h"

#include <poll.h>

#include <algorithm>

#include "ControlChannel.h"
#include "ForeignMaster.h"

namespace tarvo::sim {

int ServerExtras::ControlFd() const {
    return control ? control->Fd() : -1;
}

void ServerExtras::OnControl(short revents) const {
    if (control && (revents & (POLLIN | POLLHUP | POLLERR))) control->OnReadable();
}

int ServerExtras::WaitWithin(int waitMs, int64_t nowMs) const {
    return foreign ? std::min(waitMs, foreign->MsUntilDue(nowMs)) : waitMs;
}

}  // namespace tarvo::sim
