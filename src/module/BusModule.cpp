/*
 * Compares two module descriptions by address, identity, firmware and channel count.
 */
#include "BusModule.h"

namespace tarvo {

bool SameModule(const ModuleInfo& a, const ModuleInfo& b) {
    return a.slave == b.slave && a.identity == b.identity && a.firmware == b.firmware &&
           a.channelCount == b.channelCount;
}

}  // namespace tarvo
