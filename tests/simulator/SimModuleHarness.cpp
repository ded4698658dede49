/*
 * Builds decoded requests for an in-process SimulatedModule and picks fields out of its replies.
 * Read and Write fill a SlaveRequest, hand it to the module's Handle and keep the whole reply
 * frame in an Exchange, whose accessors decode that frame.
 */
#include "SimModuleHarness.h"

#include "paramdb/ParamDb.h"

namespace tarvo::sim {

float Exchange::Value(size_t i) const {
    // Data starts after the first three reply bytes and each value takes four, so value 1 starts
    // at byte 7 and needs a reply of at least 11 bytes.
    const size_t offset = 3 + 4 * i;
    // A reply too short for value i gives -1e30f instead of reading past the end of the frame.
    return reply.size() >= offset + 4 ? GetFloat(reply.data() + offset) : -1e30f;
}

std::string Exchange::Text() const {
    if (reply.size() < 5) return {};
    // Drops the three header bytes and the last two bytes, so only the data bytes remain.
    std::string text(reply.begin() + 3, reply.end() - 2);
    // With no NUL, find returns npos and substr keeps the whole text, as for a 64-byte identity.
    return text.substr(0, text.find('\0'));
}

Exchange ModuleHarness::Read(uint8_t function, uint16_t start, uint16_t count, double seconds) {
    SlaveRequest request{1, function, start, count, {}};
    return {module.Handle(request, seconds)};
}

Exchange ModuleHarness::Write(uint16_t start, const std::vector<float>& values, uint8_t address) {
    SlaveRequest request{
        address, kFnWriteParams, start, static_cast<uint16_t>(2 * values.size()), {}};
    for (float v : values) PutFloat(v, &request.data);
    return {module.Handle(request, 0.0)};
}

Exchange ModuleHarness::Unlock(int level) {
    // AccessCode takes table 0 and a zero-based level, so level 1 uses index 0; level 0 or below
    // writes 0.0f.
    const float code = level > 0 ? static_cast<float>(AccessCode(0, level - 1)) : 0.0f;
    return Write(0, {code});
}

Exchange ModuleHarness::WriteStatusQueryKey() {
    return Write(0, {static_cast<float>(StatusQueryKey())});
}

}  // namespace tarvo::sim
