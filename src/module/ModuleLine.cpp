/*
 * Converts line settings to and from the forms they are shown and stored in. A rate maps to its
 * position in kLineRates and back, and a COM port number maps to its name and back. A line's port
 * and format become a one-line text.
 */
#include "ModuleLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tarvo {

int RateListIndex(uint32_t rate) {
    const auto found = std::find(kLineRates.begin(), kLineRates.end(), rate);
    // A rate not in the table gives -1; a rate listed twice gives its first position.
    return found == kLineRates.end() ? -1 : int(found - kLineRates.begin());
}

uint32_t RateOfListIndex(int index) {
    // Any index outside the table, -1 included, gives kFactoryBaudRate, so an unlisted rate turns
    // into the factory rate on the way back.
    return index >= 0 && index < int(kLineRates.size()) ? kLineRates[size_t(index)]
                                                        : kFactoryBaudRate;
}

std::string ComPortName(int number) {
    return "COM" + std::to_string(number);
}

bool IsComPortName(const std::string& port, int* number) {
    constexpr char kPrefix[] = "COM";
    constexpr size_t kPrefixLength = sizeof kPrefix - 1;
    // Exactly "COM", or anything shorter, is no port name; the prefix is matched
    // case-insensitively, so "com3" passes.
    if (port.size() <= kPrefixLength) return false;
    for (size_t i = 0; i < kPrefixLength; ++i)
        if (std::toupper(static_cast<unsigned char>(port[i])) != kPrefix[i]) return false;
    const char* first = port.data() + kPrefixLength;
    const char* last = port.data() + port.size();
    // Every character after the prefix must be a digit, so "COM3a" or "COM -3" is refused.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
    int n = 0;
    const auto [end, error] = std::from_chars(first, last, n);
    *number = error == std::errc() && end == last ? n : 0;
    return true;
}

// Baud rate and data bits are parted by a space, while the parity letter and stop bits follow
// without one: 9600, 8, parity letter P and 1 give "9600 8P1".
std::string LineFormatText(const LineFormat& format) {
    return std::to_string(format.baudRate) + ' ' + std::to_string(format.dataBits) +
           ParityLetter(format.parity) + std::to_string(format.stopBits);
}

std::string LineText(const ModuleLine& line) {
    return line.port + ' ' + LineFormatText(line.format);
}

}  // namespace tarvo
