#include "TrendExport.h"

#include <QCoreApplication>
#include <QString>
#include <cmath>
#include <cstdio>
#include <limits>

#include "measurement/CsvText.h"

namespace tarvo {

std::string TrendCsv(const std::vector<ExportedCurve>& curves, double x0, double x1,
                     const QDateTime& origin) {
    std::string text = kUtf8Bom;
    // The header follows the language in force when the file is written.
    text += CsvField(QCoreApplication::translate("TrendExport", "时间").toStdString()) + ',' +
            CsvField(QCoreApplication::translate("TrendExport", "经过秒数").toStdString());
    for (const ExportedCurve& c : curves) text += ',' + CsvField(c.label);
    text += "\r\n";
    // Each curve's next point; the curves are merged on time.
    std::vector<int64_t> next;
    for (const ExportedCurve& c : curves) next.push_back(c.series->LowerBound(x0));
    constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    for (;;) {
        int64_t t = kNone;
        for (size_t i = 0; i < curves.size(); ++i) {
            if (next[i] < curves[i].series->Count())
                t = std::min(t, curves[i].series->TimeAt(next[i]));
        }
        if (t == kNone || double(t) > x1) break;
        char elapsed[32];
        std::snprintf(elapsed, sizeof elapsed, "%.3f", double(t) / 1000.0);
        std::string row =
            origin.addMSecs(t).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString() +
            ',' + elapsed;
        for (size_t i = 0; i < curves.size(); ++i) {
            const TrendSeries& s = *curves[i].series;
            // A gap at the same time as a value (the end of a run) keeps the value.
            float value = NAN;
            for (; next[i] < s.Count() && s.TimeAt(next[i]) == t; ++next[i])
                if (std::isfinite(s.ValueAt(next[i]))) value = s.ValueAt(next[i]);
            row += ',';
            if (std::isfinite(value)) row += QString::number(value, 'g', 7).toStdString();
        }
        text += row + "\r\n";
    }
    return text;
}

}  // namespace tarvo
