#pragma once
// This process's resident memory, as the kernel reports it.

namespace tarvo::soak {

// VmRSS in kB; -1 when /proc cannot tell.
long ResidentKb();

}  // namespace tarvo::soak
