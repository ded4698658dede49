/*
 * Exports configuration differences as CSV text: a UTF-8 BOM, then a header of three translated
 * column titles and the two side titles, then one CRLF-ended row per difference, or a single
 * no-differences line.
 */
#include "DifferencesCsv.h"

#include <QCoreApplication>

#include "measurement/CsvText.h"
#include "texts/CompareTexts.h"

namespace tarvo {

std::string DifferencesCsv(const std::vector<ConfigDifference>& differences,
                           const std::string& leftTitle, const std::string& rightTitle) {
    std::string csv = kUtf8Bom;
    // The header follows the language in force when the file is written.
    for (const char* title :
         {QT_TRANSLATE_NOOP("DifferencesCsv", "页面"), QT_TRANSLATE_NOOP("DifferencesCsv", "参数"),
          QT_TRANSLATE_NOOP("DifferencesCsv", "参数地址")})
        csv += CsvField(QCoreApplication::translate("DifferencesCsv", title).toStdString()) + ",";
    csv += CsvField(leftTitle) + "," + CsvField(rightTitle) + "\r\n";
    if (differences.empty()) return csv + NoDifferencesText() + "\r\n";
    for (const ConfigDifference& d : differences) {
        // The address is written doubled, matching the restore table; each side's text comes from
        // DifferenceSideText, with true for the left side.
        csv += CsvField(d.group) + "," + CsvField(d.name) + "," + std::to_string(2 * d.address) +
               "," + CsvField(DifferenceSideText(d, true)) + "," +
               CsvField(DifferenceSideText(d, false)) + "\r\n";
    }
    return csv;
}

}  // namespace tarvo
