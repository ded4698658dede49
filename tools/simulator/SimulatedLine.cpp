/*
 * Converts between SerialSettings and text specs such as "38400,8E1", and compares the line format
 * a request was sent with against the module's own. SimulatedLine reads the tool's current port
 * settings from the module's end of the pty. Hears uses them to decide whether a request gets
 * through, and ByteMicros uses them for the wire time of each reply byte when pacing is on. Parity
 * passes between a letter and a port code through the Parity helpers, and stop bits are stored as
 * code 0 for one and 2 for two.
 */
#include "SimulatedLine.h"

#include <cerrno>
#include <cstdlib>

#include "module/BusLine.h"
#include "module/Parity.h"
#include "serial/LineSettings.h"

namespace tarvo::sim {
namespace {

// What PseudoTerminal::Open leaves on the pty before the tool sets anything.
constexpr uint32_t kPtyDefaultRate = 38400;

// Any nonzero code counts as two stop bits; ParseLineSpec only ever stores 0 or 2.
bool TwoStopBits(const SerialSettings& s) {
    return s.stopBitsCode != 0;
}

}  // namespace

bool ParseLineSpec(const std::string& text, SerialSettings* settings) {
    const size_t comma = text.find(',');
    // Exactly three characters must follow the comma: in "38400,8E1" the comma is at index 5 and
    // the size is 9 = 5 + 4.
    if (comma == std::string::npos || text.size() != comma + 4) return false;
    const std::string rate = text.substr(0, comma);
    char* end = nullptr;
    // Cleared first so that an ERANGE from strtoul is not confused with an earlier error.
    errno = 0;
    const unsigned long baud = std::strtoul(rate.c_str(), &end, 10);
    // end must reach the terminator, so "384x0" fails instead of parsing as 384.
    if (rate.empty() || *end != '\0' || errno != 0 || baud < 50 || baud > 4000000) return false;
    const char bits = text[comma + 1], parity = text[comma + 2], stop = text[comma + 3];
    if (bits != '8' || (stop != '1' && stop != '2')) return false;
    Parity named = Parity::None;
    if (!ParityFromLetter(parity, &named)) return false;
    // Built apart and copied only on success, so a rejected spec leaves *settings unchanged.
    SerialSettings s;
    s.baudRate = static_cast<uint32_t>(baud);
    s.byteSize = 8;
    s.stopBitsCode = stop == '2' ? 2 : 0;
    s.parityCode = ParityPortCode(named);
    *settings = s;
    return true;
}

std::string LineSpecText(const SerialSettings& settings) {
    Parity parity = Parity::None;
    ParityFromPortCode(settings.parityCode, &parity);
    // Data bits are always printed as 8, whatever byteSize holds.
    return std::to_string(settings.baudRate) + ",8" + ParityLetter(parity) +
           (TwoStopBits(settings) ? "2" : "1");
}

SerialSettings FactoryLine() {
    SerialSettings factory;
    factory.baudRate = kFactoryBaudRate;
    factory.parityCode = ParityPortCode(kFactoryParity);
    return factory;
}

// byteSize is not compared, and stop bits are compared only as one versus two.
bool SameLineFormat(const SerialSettings& own, const SerialSettings& sent) {
    return sent.baudRate == own.baudRate && sent.parityCode == own.parityCode &&
           TwoStopBits(sent) == TwoStopBits(own);
}

SerialSettings SimulatedLine::ToolSettings() const {
    SerialSettings s;
    // The rate is preset to the pty default before ReadLineSettings fills in what it can read.
    s.baudRate = kPtyDefaultRate;
    ReadLineSettings(fd_, &s);
    return s;
}

bool SimulatedLine::Hears(const SerialSettings& tool) const {
    // With no own settings configured, every tool setting is heard.
    return !options_.settings || SameLineFormat(*options_.settings, tool);
}

double SimulatedLine::ByteMicros(const SerialSettings& tool) const {
    if (!options_.pace || tool.baudRate == 0) return 0;
    // The zero-rate guard avoids dividing by zero. For example, 11 bits per character at 19200
    // bit/s gives 11e6 / 19200 ≈ 573 µs.
    return CharacterBits(tool) * 1e6 / tool.baudRate;
}

}  // namespace tarvo::sim
