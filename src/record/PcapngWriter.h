#pragma once
// The pcapng format, written out block by block: a section header, one
// Ethernet interface with microsecond time stamps, and enhanced packet
// blocks with a comment each.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace tarvo {

// The section header and interface description blocks that open a file.
QByteArray PcapngHeader(const QString& application);
// One packet captured at `wallMicros` (µs since 1970) with `comment`.
QByteArray PcapngPacket(int64_t wallMicros, const std::vector<uint8_t>& bytes,
                        const QString& comment);

}  // namespace tarvo
