#include "SlaveServer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "ForeignMaster.h"

namespace tarvo::sim {
namespace {

// Longest wait in one poll, so a stop request is seen soon after a signal.
constexpr int kIdlePollMs = 100;
// After EIO or a hang-up nobody holds the line; look again shortly.
constexpr auto kLineGoneBackoff = std::chrono::milliseconds(20);
// A reply nobody reads fills the pty buffer; give up on it after this.
constexpr int kSendGiveUpMs = 200;

const auto kStart = std::chrono::steady_clock::now();

// Sleeps in short slices so that a stop request ends a long reply delay.
// False when stopped.
bool SleepUnlessStopped(int ms, const volatile std::sig_atomic_t* stop) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (auto now = Clock::now(); !*stop && now < end; now = Clock::now())
        std::this_thread::sleep_for(
            std::min<Clock::duration>(end - now, std::chrono::milliseconds(5)));
    return !*stop;
}

}  // namespace

int64_t SlaveServer::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 kStart)
        .count();
}

int SlaveServer::WaitMs(int64_t nowMs) const {
    const int silence = assembler_.MsUntilSilence(nowMs);
    return extras_.WaitWithin(silence >= 0 ? silence + 1 : kIdlePollMs, nowMs);
}

void SlaveServer::Run(const volatile std::sig_atomic_t* stop) {
    while (!*stop) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {extras_.ControlFd(), POLLIN, 0}};
        const int ready = ::poll(p, 2, WaitMs(NowMs()));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) extras_.OnControl(p[1].revents);
        if (ready > 0 && (p[0].revents & POLLIN))
            ReceiveAvailable();
        else if (ready > 0 && (p[0].revents & (POLLHUP | POLLERR)))
            std::this_thread::sleep_for(kLineGoneBackoff);
        AnswerCompleteFrames(stop);
        EmitForeignWhenDue(stop);
    }
}

void SlaveServer::ReceiveAvailable() {
    uint8_t buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0)
        assembler_.Feed(buffer, static_cast<size_t>(n), NowMs());
    else if (n < 0 && errno == EIO)
        std::this_thread::sleep_for(kLineGoneBackoff);
}

void SlaveServer::AnswerCompleteFrames(const volatile std::sig_atomic_t* stop) {
    std::vector<uint8_t> frame;
    while (!*stop && assembler_.Next(NowMs(), &frame)) {
        // Sent at another rate, parity or stop bits, a request reaches a real
        // module as garbage it ignores; here it simply goes unheard.
        const SerialSettings tool = line_.ToolSettings();
        if (!line_.Hears(tool)) continue;
        const SlaveAnswer answer = responder_->Answer(frame, NowMs() / 1000.0, tool);
        Transmit(answer.bytes, answer.delayMs, line_.ByteMicros(tool), stop);
    }
}

void SlaveServer::EmitForeignWhenDue(const volatile std::sig_atomic_t* stop) {
    if (!extras_.foreign || extras_.foreign->MsUntilDue(NowMs()) > 0) return;
    if (extras_.dropUnread) extras_.dropUnread();
    const ForeignExchange exchange = extras_.foreign->Next(NowMs());
    const double byteMicros = line_.ByteMicros(extras_.foreign->Line());
    Transmit(exchange.request, 0, byteMicros, stop);
    Transmit(exchange.reply.bytes, exchange.reply.delayMs, byteMicros, stop);
}

void SlaveServer::Transmit(const std::vector<uint8_t>& bytes, int delayMs, double byteMicros,
                           const volatile std::sig_atomic_t* stop) {
    if (bytes.empty() || !SleepUnlessStopped(delayMs, stop)) return;
    if (byteMicros > 0)
        SendPaced(bytes, byteMicros, stop);
    else
        Send(bytes);
}

void SlaveServer::SendPaced(const std::vector<uint8_t>& bytes, double byteMicros,
                            const volatile std::sig_atomic_t* stop) {
    // Byte i has arrived once i + 1 byte times have passed. Deadlines are
    // counted from the start, so a late wake-up sends what is due at once
    // instead of stretching the reply.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    size_t sent = 0;
    while (sent < bytes.size() && !*stop) {
        const double elapsed =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const size_t due = std::min(bytes.size(), static_cast<size_t>(elapsed / byteMicros));
        if (due > sent) {
            Send(std::vector<uint8_t>(bytes.begin() + sent, bytes.begin() + due));
            sent = due;
            continue;
        }
        const auto next =
            start + std::chrono::duration<double, std::micro>((sent + 1) * byteMicros);
        std::this_thread::sleep_until(std::chrono::time_point_cast<Clock::duration>(next));
    }
}

void SlaveServer::Send(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    const int64_t giveUp = NowMs() + kSendGiveUpMs;
    while (sent < bytes.size() && NowMs() < giveUp) {
        const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
}

}  // namespace tarvo::sim
