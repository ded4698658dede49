/*
 * Exports the modules a sweep found as CSV text and tells whether they span both firmware
 * catalogues.
 */
#include "BusList.h"

#include "measurement/CsvText.h"
#include "module/ConfigTypes.h"
#include "paramdb/ParamDb.h"

namespace tarvo {

std::string BusListCsv(const std::vector<BusModule>& modules) {
    // Rows end in CRLF, the header row included.
    std::string csv = "address,identity,firmware,catalogue,channels\r\n";
    for (const BusModule& m : modules) {
        // Only the identity text can hold a comma or quote, so only it goes through CsvField.
        csv += std::to_string(m.info.slave) + ',' + CsvField(IdentityText(m.info)) + ',' +
               std::to_string(m.info.firmware) + ',' + CatalogueName(m.info.firmware) + ',' +
               std::to_string(m.info.channelCount) + "\r\n";
    }
    return csv;
}

bool StraddlesCatalogues(const std::vector<BusModule>& modules) {
    bool older = false, newer = false;
    for (const BusModule& m : modules)
        (m.info.firmware >= kNewCatalogueVersion ? newer : older) = true;
    return older && newer;
}

}  // namespace tarvo
