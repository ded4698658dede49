#pragma once
// The modules on one line, as the master's requests meet them: a request
// reaches every module, each module that takes it acts, and the replies of
// several go out together and collide. Modules come, go and fall silent
// while the line runs.

#include <memory>
#include <string>
#include <vector>

#include "LineModule.h"

namespace tarvo::sim {

// What a request set off on the line.
struct BusAnswer {
    SlaveAnswer answer;       // what the master receives
    std::vector<int> takers;  // numbers of the modules that took it
};

class ModuleBus {
  public:
    // Adds a module; returns it (its number the next one unused).
    const LineModule& Add(const LineModuleSpec& spec);
    // Removes the modules `target` selects; how many went.
    int Remove(const std::string& target);
    // The modules `target` selects: "5" every module at address 5, "#3"
    // module number 3. Empty when none (or `target` is neither).
    std::vector<LineModule*> Select(const std::string& target);

    // Every module that takes `request` (sent at `sent`) carries it out; the
    // replies collide when more than one answers. The delay is the longest.
    BusAnswer Answer(const SlaveRequest& request, const SerialSettings& sent, double seconds);

    // The current slave addresses of the connected modules, ascending, each once.
    std::vector<uint8_t> Addresses() const;
    const std::vector<std::unique_ptr<LineModule>>& Modules() const { return modules_; }
    // A line per module (LineModule::Describe), each ending in '\n'.
    std::string Describe() const;

  private:
    std::vector<std::unique_ptr<LineModule>> modules_;
    int lastNumber_ = 0;
};

}  // namespace tarvo::sim
