/*
 * Fills a recording header from the connected module and the line it was connected on. The line's
 * parity becomes translated text, and the port becomes a displayed name: a network link's name, or
 * the serial port spelled by PortName.
 */
#include "RecordingDescription.h"

#include <algorithm>
#include <cctype>

#include "ParityName.h"
#include "measurement/MeasurementText.h"

namespace tarvo {
namespace {

std::string PortName(const std::string& port) {
    // A device path starting with '/' keeps its case; any other name, such as "com3", becomes
    // "COM3".
    if (!port.empty() && port.front() == '/') return port;
    std::string upper = port;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return upper;
}

}  // namespace

RecordingHeader DescribeRecording(const ModuleInfo& module, const BusLine& line) {
    RecordingHeader header;
    header.identity = IdentityText(module);
    header.firmware = module.firmware;
    header.port = IsNetworkLink(line) ? LinkName(line) : PortName(line.port);
    header.baudRate = line.format.baudRate;
    header.parity = ParityName(line.format.parity);
    header.stopBits = line.format.stopBits;
    header.slave = module.slave;
    header.labels = MeasurementRowLabels(module.channelCount);
    // Decimals are cut to the number of labels, so the decimals list is never longer than the
    // labels list; if the module reports fewer decimals, the list is shorter.
    const size_t count = std::min(header.labels.size(), module.decimals.size());
    header.decimals.assign(module.decimals.begin(), module.decimals.begin() + count);
    return header;
}

}  // namespace tarvo
