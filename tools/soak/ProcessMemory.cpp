/*
 * Scans /proc/self/status for the VmRSS line and parses its kB figure; -1 when the file cannot be
 * opened or has no such line.
 */
#include "ProcessMemory.h"

#include <cstdio>
#include <cstring>

namespace tarvo::soak {

long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kb);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

}  // namespace tarvo::soak
