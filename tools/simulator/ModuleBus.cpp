/*
 * Keeps the line's modules in the order they were added, each numbered from a counter that only
 * grows, so a removed module's number is not handed out again. Answer passes a request to each
 * module, gathers the numbers of those that take it and their non-empty replies, and merges the
 * replies through CollideReplies. Select, Remove and Addresses pick modules by address or by
 * number.
 */
#include "ModuleBus.h"

#include <algorithm>
#include <cstdlib>

#include "ReplyCollision.h"

namespace tarvo::sim {
namespace {

// "5" or "#3" as a number; -1 for anything else.
int TargetNumber(const std::string& text) {
    // At most four digits, so atoi cannot overflow; a sign, space or other character gives -1.
    if (text.empty() || text.size() > 4) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return std::atoi(text.c_str());
}

}  // namespace

const LineModule& ModuleBus::Add(const LineModuleSpec& spec) {
    modules_.push_back(std::make_unique<LineModule>(++lastNumber_, spec));
    return *modules_.back();
}

std::vector<LineModule*> ModuleBus::Select(const std::string& target) {
    const bool byNumber = !target.empty() && target[0] == '#';
    // Example: "#3" parses "3" and is matched against numbers, while "5" is matched against
    // addresses; "#" or "x" give -1, which matches nothing.
    const int wanted = TargetNumber(byNumber ? target.substr(1) : target);
    std::vector<LineModule*> chosen;
    for (const auto& module : modules_)
        if (wanted >= 0 && (byNumber ? module->Number() : module->Address()) == wanted)
            chosen.push_back(module.get());
    return chosen;
}

int ModuleBus::Remove(const std::string& target) {
    const std::vector<LineModule*> chosen = Select(target);
    // Removal compares pointers against the selection, so every module at a shared address goes at
    // once.
    std::erase_if(modules_, [&](const std::unique_ptr<LineModule>& module) {
        return std::find(chosen.begin(), chosen.end(), module.get()) != chosen.end();
    });
    return static_cast<int>(chosen.size());
}

BusAnswer ModuleBus::Answer(const SlaveRequest& request, const SerialSettings& sent,
                            double seconds) {
    BusAnswer bus;
    std::vector<std::vector<uint8_t>> replies;
    for (const auto& module : modules_) {
        if (!module->Takes(request, sent)) continue;
        bus.takers.push_back(module->Number());
        SlaveAnswer answer = module->Answer(request, seconds);
        // A module that takes a request but sends nothing still counts as a taker, yet adds no
        // reply, and its delay is not counted.
        if (answer.bytes.empty()) continue;
        bus.answer.delayMs = std::max(bus.answer.delayMs, answer.delayMs);
        replies.push_back(std::move(answer.bytes));
    }
    bus.answer.bytes = CollideReplies(replies);
    return bus;
}

std::vector<uint8_t> ModuleBus::Addresses() const {
    std::vector<uint8_t> addresses;
    for (const auto& module : modules_)
        if (!module->Silent()) addresses.push_back(module->Address());
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

std::string ModuleBus::Describe() const {
    std::string lines;
    for (const auto& module : modules_) lines += module->Describe() + "\n";
    return lines;
}

}  // namespace tarvo::sim
