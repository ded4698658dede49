#pragma once
// Tick spacing for automatic axes: steps of 1, 2 or 5 times a power of ten,
// the spacing people read at a glance.
#include <vector>

namespace tarvo {

// The smallest such step that puts at most `maxTicks` intervals on `span`.
double NiceStep(double span, int maxTicks);
// The multiples of `step` within [lo, hi]; near-zero rounding noise reads 0.
std::vector<double> TickValues(double lo, double hi, double step);

}  // namespace tarvo
