#include "DifferencesCsv.h"

#include "measurement/CsvText.h"
#include "texts/CompareTexts.h"

namespace tarvo {

std::string DifferencesCsv(const std::vector<ConfigDifference>& differences,
                           const std::string& leftTitle, const std::string& rightTitle) {
    std::string csv = kUtf8Bom;
    csv += "页面,参数,参数地址," + CsvField(leftTitle) + "," + CsvField(rightTitle) + "\r\n";
    if (differences.empty()) return csv + kNoDifferencesText + "\r\n";
    for (const ConfigDifference& d : differences) {
        csv += CsvField(d.group) + "," + CsvField(d.name) + "," + std::to_string(2 * d.address) +
               "," + CsvField(DifferenceSideText(d, true)) + "," +
               CsvField(DifferenceSideText(d, false)) + "\r\n";
    }
    return csv;
}

}  // namespace tarvo
