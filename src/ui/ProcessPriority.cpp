/*
 * Lowers the process's nice value by five, but never below -20.
 */
#include "ProcessPriority.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

namespace tarvo {

void RaisePriority() {
    // getpriority can validly return -1, so only errno shows a failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) (void)setpriority(PRIO_PROCESS, 0, std::max(current - 5, -20));
}

}  // namespace tarvo
