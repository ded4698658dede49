#pragma once
// The simulated module's end of a pseudo-terminal. The tool opens the other
// end (the device path) as if it were a serial converter.

#include <string>

namespace tarvo::sim {

class PseudoTerminal {
  public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair in raw mode. False with the reason in `error`.
    bool Open(std::string* error);

    // The device the tool opens, e.g. /dev/pts/7.
    const std::string& DevicePath() const { return devicePath_; }
    // Non-blocking descriptor of the module's end.
    int Fd() const { return masterFd_; }
    // Throws away the bytes sent to the tool that it has not read (its port
    // closed: a real line keeps none of them for it).
    void DropUnread();

  private:
    int masterFd_ = -1;
    // Held open by the module itself: without it every read of the module's
    // end fails with EIO while the tool has the port closed.
    int keepOpenFd_ = -1;
    std::string devicePath_;
};

}  // namespace tarvo::sim
