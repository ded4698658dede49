#include "LineSettings.h"

// termios2 lives in the kernel's headers; they clash with <termios.h>, so this
// file is the only one that touches the line settings.
#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarvo {
namespace {

// Unix98 pty slaves live on majors 136..143.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

tcflag_t CharacterSize(uint8_t bits) {
    switch (bits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

// Codes of the settings page: 0 none, 1 odd, 2 even, 3 mark, 4 space. Mark and
// space are "stick" parity (CMSPAR), where PARODD selects a constant 1.
tcflag_t ParityFlags(uint8_t code) {
    switch (code) {
        case 1:
            return PARENB | PARODD;
        case 2:
            return PARENB;
        case 3:
            return PARENB | CMSPAR | PARODD;
        case 4:
            return PARENB | CMSPAR;
        default:
            return 0;
    }
}

void MakeRaw(struct termios2& t) {
    t.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // read() returns whatever is there; the master waits with poll().
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// A driver may round the rate to what its divisor can make; more than 3 % off
// and the module could not follow the characters any more.
bool RateAccepted(speed_t asked, speed_t got) {
    const long diff = std::labs(static_cast<long>(asked) - static_cast<long>(got));
    return diff * 100 <= static_cast<long>(asked) * 3;
}

}  // namespace

bool ApplyLineSettings(int fd, const SerialSettings& s, std::string* error) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0) return Fail(error, std::strerror(errno));
    MakeRaw(t);
    t.c_cflag &=
        ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CharacterSize(s.byteSize) | ParityFlags(s.parityCode) | CLOCAL | CREAD | BOTHER |
                 (BOTHER << IBSHIFT);
    // termios knows one or two stop bits; a UART sends 1.5 for CSTOPB only with
    // 5-bit characters, so "one and a half" becomes two stop bits here.
    if (s.stopBitsCode != 0) t.c_cflag |= CSTOPB;
    // Parity is checked on input too (a byte with a wrong parity bit reads as
    // 0 and fails the CRC); on a pty this flag is also the only trace of
    // parity the other end can see.
    if (ParityFlags(s.parityCode) != 0) t.c_iflag |= INPCK;
    t.c_ispeed = s.baudRate;
    t.c_ospeed = s.baudRate;
    if (::ioctl(fd, TCSETS2, &t) != 0) return Fail(error, std::strerror(errno));

    struct termios2 back {};
    if (::ioctl(fd, TCGETS2, &back) != 0) return Fail(error, std::strerror(errno));
    if ((back.c_cflag & CSIZE) != (t.c_cflag & CSIZE) ||
        (back.c_cflag & CSTOPB) != (t.c_cflag & CSTOPB))
        return Fail(error, "Character format not supported by the driver");
    if (!RateAccepted(s.baudRate, back.c_ospeed))
        return Fail(error, "Baud rate " + std::to_string(s.baudRate) + " not supported");
    // A pseudo-terminal takes PARENB and silently drops it, so parity is only
    // checked on real hardware.
    const tcflag_t parityMask = PARENB | PARODD | CMSPAR;
    if (!IsPseudoTerminal(fd) && (back.c_cflag & parityMask) != (t.c_cflag & parityMask))
        return Fail(error, "Parity not supported by the driver");
    return true;
}

bool ReadLineSettings(int fd, SerialSettings* s) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0) return false;
    switch (t.c_cflag & CSIZE) {
        case CS5:
            s->byteSize = 5;
            break;
        case CS6:
            s->byteSize = 6;
            break;
        case CS7:
            s->byteSize = 7;
            break;
        default:
            s->byteSize = 8;
    }
    s->stopBitsCode = (t.c_cflag & CSTOPB) ? 2 : 0;
    const bool parity = (t.c_cflag & PARENB) || (t.c_iflag & INPCK);
    const bool odd = t.c_cflag & PARODD;
    if (!parity)
        s->parityCode = 0;
    else if (t.c_cflag & CMSPAR)
        s->parityCode = odd ? 3 : 4;
    else
        s->parityCode = odd ? 1 : 2;
    s->baudRate = t.c_ospeed;
    return true;
}

void RequestLowLatency(int fd) {
    struct serial_struct ss {};
    if (::ioctl(fd, TIOCGSERIAL, &ss) != 0) return;  // pty, most USB CDC devices
    ss.flags |= ASYNC_LOW_LATENCY;
    (void)::ioctl(fd, TIOCSSERIAL, &ss);
}

bool IsPseudoTerminal(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned major = major(st.st_rdev);
    return major >= kPtySlaveMajorFirst && major <= kPtySlaveMajorLast;
}

}  // namespace tarvo
