/*
 * Reads and writes a module's address and serial settings through the parameter rows found by the
 * name ends for address, baud, parity and stop bits. The baud and parity rows hold an option
 * number whose text is parsed: a rate such as "19.2Kbps", or a parity whose first letter is the
 * one used in "8E1". AddressOfRows and LineOfRows turn held values into settings. RowsFor goes the
 * other way, finding the option numbers that match the settings and returning row addresses with
 * the values to write.
 */
#include "LineRows.h"

#include <cmath>
#include <cstdlib>

#include "module/Parity.h"

namespace tarvo::sim {
namespace {

// The option texts of a row, by option number; empty for a row without any.
std::vector<std::string> OptionTexts(const ParamDescriptor& row) {
    std::vector<std::string> texts;
    // Options are indexed by value minus the row minimum, so a row with minimum 1 and maximum 3
    // yields three texts, with option 1 first.
    if (!row.options) return texts;
    for (int32_t value = row.minimum; value <= row.maximum; ++value)
        texts.emplace_back(row.options[value - row.minimum].text);
    return texts;
}

// "2400bps" is 2400, "19.2Kbps" 19200; 0 for a text that is no rate.
uint32_t RateOfText(const std::string& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || number <= 0) return 0;
    // Only a 'K' right after the number scales it: "19.2Kbps" becomes 19.2 times 1000, which is
    // 19200, while "2400bps" stops parsing at 'b' and stays 2400.
    const double scale = *end == 'K' ? 1000.0 : 1.0;
    return static_cast<uint32_t>(std::lround(number * scale));
}

// "N", "ODD", "EVEN": the first letter is that of "8E1".
bool ParityOfText(const std::string& text, uint8_t* code) {
    Parity parity = Parity::None;
    if (text.empty() || !ParityFromLetter(text[0], &parity)) return false;
    *code = ParityPortCode(parity);
    return true;
}

// The option number whose text `matches`; -1 when none does.
template <typename Matches>
int OptionWhere(const ParamDescriptor& row, Matches matches) {
    const std::vector<std::string> texts = OptionTexts(row);
    for (size_t i = 0; i < texts.size(); ++i)
        if (matches(texts[i])) return row.minimum + static_cast<int>(i);
    return -1;
}

// The text of the option a cell holds; empty when it holds none.
std::string HeldOption(const ParameterCell& cell) {
    const std::vector<std::string> texts = OptionTexts(*cell.row);
    const double index = std::trunc(cell.value) - cell.row->minimum;
    // A NaN value fails both comparisons and so also gives no option. With three texts, a value of
    // minimum + 2.7 truncates to index 2, the last one.
    if (!(index >= 0 && index < static_cast<double>(texts.size()))) return {};
    return texts[static_cast<size_t>(index)];
}

}  // namespace

int AddressOfRows(const ParameterStore& store) {
    const ParameterCell* address = store.FindByNameEnd(kAddressRowName);
    // Without an address row, the address is 0.
    return address ? static_cast<int>(std::trunc(address->value)) : 0;
}

bool LineOfRows(const ParameterStore& store, SerialSettings* line) {
    const ParameterCell* baud = store.FindByNameEnd(kBaudRowName);
    const ParameterCell* parity = store.FindByNameEnd(kParityRowName);
    const ParameterCell* stop = store.FindByNameEnd(kStopRowName);
    if (!baud || !parity || !stop) return false;
    SerialSettings held;
    held.baudRate = RateOfText(HeldOption(*baud));
    // A rate text that parses to 0, or a parity letter that is not recognised, means the settings
    // cannot be read and line is left unchanged.
    if (held.baudRate == 0 || !ParityOfText(HeldOption(*parity), &held.parityCode)) return false;
    const int stopBits = static_cast<int>(std::trunc(stop->value));
    if (stopBits != 1 && stopBits != 2) return false;
    // Only 1 or 2 stop bits are accepted. The stop code is 2 for two stop bits and 0 for one.
    held.stopBitsCode = stopBits == 2 ? 2 : 0;
    *line = held;
    return true;
}

bool RowsFor(const ParameterStore& store, int address, const SerialSettings& line,
             std::vector<std::pair<int32_t, float>>* rows, std::string* error) {
    const ParameterCell* addressRow = store.FindByNameEnd(kAddressRowName);
    const ParameterCell* baud = store.FindByNameEnd(kBaudRowName);
    const ParameterCell* parity = store.FindByNameEnd(kParityRowName);
    const ParameterCell* stop = store.FindByNameEnd(kStopRowName);
    if (!addressRow || !baud || !parity || !stop) {
        *error = "the catalogue has no communication rows";
        return false;
    }
    const int rate = OptionWhere(
        *baud->row, [&](const std::string& text) { return RateOfText(text) == line.baudRate; });
    const int parityOption = OptionWhere(*parity->row, [&](const std::string& text) {
        uint8_t code = 0;
        return ParityOfText(text, &code) && code == line.parityCode;
    });
    if (rate < 0) {
        std::string offered;
        for (const std::string& text : OptionTexts(*baud->row))
            offered += (offered.empty() ? "" : " ") + std::to_string(RateOfText(text));
        *error = "the module has no rate " + std::to_string(line.baudRate) + " (" + kBaudRowName +
                 ": " + offered + ")";
        return false;
    }
    if (parityOption < 0) {
        *error = std::string("the module has no such parity (") + kParityRowName + ")";
        return false;
    }
    // A non-zero stop code means two stop bits, the reverse of the mapping in LineOfRows.
    const float stopBits = line.stopBitsCode != 0 ? 2.0f : 1.0f;
    *rows = {{addressRow->row->address, static_cast<float>(address)},
             {baud->row->address, static_cast<float>(rate)},
             {parity->row->address, static_cast<float>(parityOption)},
             {stop->row->address, stopBits}};
    return true;
}

}  // namespace tarvo::sim
