/*
 * Serialises pcapng blocks in little-endian order. Block pads each body to four bytes and wraps it
 * with its type and total length at both ends. Options are code, length, value and padding, closed
 * by an end option. PcapngHeader yields the section header and a single Ethernet interface, which
 * open a file. PcapngPacket yields one enhanced packet block tied to interface 0.
 */
#include "PcapngWriter.h"

namespace tarvo {
namespace {

constexpr uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr uint32_t kInterfaceDescription = 1;
constexpr uint32_t kEnhancedPacket = 6;
constexpr uint32_t kByteOrderMagic = 0x1A2B3C4D;
constexpr uint16_t kLinkEthernet = 1;
constexpr uint16_t kOptionEnd = 0;
constexpr uint16_t kOptionComment = 1;
constexpr uint16_t kShbUserApplication = 4;

// pcapng is written in the writer's byte order, which the magic number
// announces: little-endian here.
void Put16(QByteArray* out, uint16_t v) {
    out->append(char(v & 0xFF));
    out->append(char(v >> 8));
}
void Put32(QByteArray* out, uint32_t v) {
    Put16(out, uint16_t(v & 0xFFFF));
    Put16(out, uint16_t(v >> 16));
}
void Pad(QByteArray* out) {
    while (out->size() % 4 != 0) out->append('\0');
}

void PutOption(QByteArray* out, uint16_t code, const QByteArray& value) {
    Put16(out, code);
    // The length is the unpadded value size; the padding after it is not counted.
    Put16(out, uint16_t(value.size()));
    out->append(value);
    Pad(out);
}

// Type, total length, body, total length again.
QByteArray Block(uint32_t type, QByteArray body) {
    Pad(&body);
    QByteArray block;
    // The 12 extra bytes are the type and the two length fields: a 20-byte body makes a 32-byte
    // block.
    const uint32_t length = uint32_t(body.size() + 12);
    Put32(&block, type);
    Put32(&block, length);
    block.append(body);
    Put32(&block, length);
    return block;
}

}  // namespace

QByteArray PcapngHeader(const QString& application) {
    QByteArray section;
    Put32(&section, kByteOrderMagic);
    Put16(&section, 1);  // version 1.0
    Put16(&section, 0);
    // Both words all ones give a section length of -1.
    Put32(&section, 0xFFFFFFFF);  // section length not given
    Put32(&section, 0xFFFFFFFF);
    PutOption(&section, kShbUserApplication, application.toUtf8());
    PutOption(&section, kOptionEnd, {});
    QByteArray interface;
    Put16(&interface, kLinkEthernet);
    Put16(&interface, 0);
    Put32(&interface, 0);                   // no snapshot length limit
    PutOption(&interface, kOptionEnd, {});  // time stamps in µs, the default
    return Block(kSectionHeader, section) + Block(kInterfaceDescription, interface);
}

QByteArray PcapngPacket(int64_t wallMicros, const std::vector<uint8_t>& bytes,
                        const QString& comment) {
    QByteArray body;
    const uint64_t stamp = uint64_t(wallMicros);
    Put32(&body, 0);  // interface 0
    // The 64-bit µs stamp goes out high word first, as the enhanced packet block lays it out.
    Put32(&body, uint32_t(stamp >> 32));
    Put32(&body, uint32_t(stamp & 0xFFFFFFFF));
    // Captured and original length are equal, since no packet is cut.
    Put32(&body, uint32_t(bytes.size()));
    Put32(&body, uint32_t(bytes.size()));
    body.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    Pad(&body);
    if (!comment.isEmpty()) PutOption(&body, kOptionComment, comment.toUtf8());
    PutOption(&body, kOptionEnd, {});
    return Block(kEnhancedPacket, body);
}

}  // namespace tarvo
