#pragma once
// What a server does beside answering the master, between its requests.

#include <cstdint>
#include <functional>

namespace tarvo::sim {

class ControlChannel;
class ForeignMaster;

struct ServerExtras {
    ControlChannel* control = nullptr;  // commands that change the line
    ForeignMaster* foreign = nullptr;   // another master's transactions
    // Before each of them: throws away what nobody has read off the line
    // since the one before (a line keeps no bytes for a port that is closed).
    std::function<void()> dropUnread;

    // The control channel's descriptor to watch; -1 when there is none.
    int ControlFd() const;
    // Carries out the commands that have come when `revents` (of poll on
    // ControlFd) says something has.
    void OnControl(short revents) const;
    // `waitMs` shortened to the time until the other master's next
    // transaction.
    int WaitWithin(int waitMs, int64_t nowMs) const;
};

}  // namespace tarvo::sim
