#pragma once
// The visible part of the trend as a CSV text: a column header (local time,
// seconds since the start, one column per curve), then one row per point
// time within [x0, x1] of any curve; a gap or a missing point is an empty
// cell.
#include <QDateTime>
#include <string>
#include <vector>

#include "toolkit/TrendSeries.h"

namespace tarvo {

struct ExportedCurve {
    std::string label;
    const TrendSeries* series;
};

std::string TrendCsv(const std::vector<ExportedCurve>& curves, double x0, double x1,
                     const QDateTime& origin);

}  // namespace tarvo
