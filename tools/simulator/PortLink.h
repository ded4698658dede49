#pragma once
// The link comN in the tool's port folder that makes the pty a port with a
// stable number in the tool's port list. Removed again on destruction, unless
// someone has replaced it meanwhile.

#include <string>

namespace tarvo::sim {

class PortLink {
  public:
    PortLink() = default;
    ~PortLink();
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    // Creates `folder` when needed and the link `folder`/com`number` to
    // `target`, replacing an older link of that name (a simulator that was
    // killed leaves its link behind). False with the reason in `error`.
    bool Create(const std::string& folder, int number, const std::string& target,
                std::string* error);
    // Removes the link when it still points to the target. Safe to repeat.
    void Remove();

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string target_;
};

}  // namespace tarvo::sim
