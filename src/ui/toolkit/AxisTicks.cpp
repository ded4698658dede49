/*
 * Computes tick positions for an automatic axis. A caller passes the span to NiceStep, then passes
 * the step that comes back to TickValues to list the ticks within the range.
 */
#include "AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

double NiceStep(double span, int maxTicks) {
    maxTicks = std::max(maxTicks, 1);
    if (!(span > 0) || !std::isfinite(span)) return 1.0;
    const double rough = span / maxTicks;
    // For a span of 37 and 5 ticks, rough is 7.4 and power is 1; the factors 1, 2 and 5 fall
    // short, so the step is 10.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) return factor * power;
    return 10.0 * power;
}

std::vector<double> TickValues(double lo, double hi, double step) {
    std::vector<double> ticks;
    if (!(step > 0) || !(hi >= lo)) return ticks;
    // A bound on the count guards against a step far too small for the span.
    const double first = std::ceil(lo / step - 1e-9);
    const double last = std::floor(hi / step + 1e-9);
    if (last - first > 1000) return ticks;
    for (double k = first; k <= last; ++k) {
        const double v = k * step;
        // A tick that should be zero can come out as a tiny residue or as -0; it is written as a
        // plain 0 so its label reads "0".
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

}  // namespace tarvo
