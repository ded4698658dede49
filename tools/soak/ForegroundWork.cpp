/*
 * Plays one technician's session against a module while the polling thread runs. Each round
 * identifies the module, reads channel decimals, fills a parameter page, writes a value back,
 * copies a channel and calibrates a point, with a 300 ms pause between actions. Every action
 * except identification pauses polling around its register traffic and resumes it afterwards.
 * Outcomes go into per-operation tallies, where a success whose data disagrees with the expected
 * firmware, channel count or decimal range counts as wrong. Counters carried across rounds pick
 * the next group, channel and calibration point, and remember an editable address found while
 * filling a page.
 */
#include "ForegroundWork.h"

#include <chrono>
#include <thread>

#include "module/CaliParam.h"
#include "module/CalibrationSession.h"
#include "module/ChannelCopy.h"
#include "module/ChannelDecimals.h"
#include "module/Identity.h"
#include "module/ParamStatus.h"
#include "module/ParamTransfer.h"
#include "paramdb/ParamDb.h"

namespace tarvo::soak {
namespace {

constexpr int32_t kCaliBlockStart = 4096;  // channel 1's first calibration point
constexpr int kCaliPoints = 10;

}  // namespace

ForegroundWork::ForegroundWork(IRegisterAccess& access, TReadMeasurementThread* poller,
                               PollIdleEvent* idle, uint8_t slave, int32_t firmware,
                               uint8_t channels)
    : access_(access),
      poller_(poller),
      idle_(idle),
      slave_(slave),
      firmware_(firmware),
      channels_(channels),
      code_(AccessCode(0, 3)) {
    // The parameter index and access code are set up once, before any round runs.
    ParamBuildIndex(firmware_);
    ParamSetAccessCode(code_);
}

// Sums only the wrong counts over all operations; ok and failed are left out.
long ForegroundWork::Wrong() const {
    long n = 0;
    for (const auto& [name, t] : tallies_) n += t.wrong;
    return n;
}

void ForegroundWork::SetPolling(bool resume) {
    if (resume) {
        poller_->SetPollingEnabled(true);
        return;
    }
    // Waits up to 1000 ms for the poller's idle event; polling is disabled after the wait whatever
    // it yields.
    idle_->Wait(1000);
    poller_->SetPollingEnabled(false);
}

// Wrong takes precedence over ok, so each call adds to exactly one of the three counts; an
// operation's entry is created on its first count.
void ForegroundWork::Count(const char* operation, bool ok, bool wrong) {
    OperationTally& t = tallies_[operation];
    if (wrong)
        ++t.wrong;
    else if (ok)
        ++t.ok;
    else
        ++t.failed;
}

void ForegroundWork::RunRound() {
    // Between two actions the technician reads the screen while polling runs.
    const auto look = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    Identify();
    look();
    ReadDecimals();
    look();
    FillPage();
    look();
    WriteBack();
    look();
    CopyChannel();
    look();
    Calibrate();
    look();
}

void ForegroundWork::Identify() {
    // Connecting relies on the master's lock alone: polling keeps running.
    const int32_t version = IdentifyModule(access_, &window_, slave_, "KVT742", nullptr);
    if (version < 0) return Count("identify", false);
    uint8_t count = 0;
    const int32_t r = ReadChannelCount(access_, &window_, slave_, version, &count);
    // Wrong when the version read differs from the expected firmware, even if the channel count
    // read failed, or when the count was read but differs.
    Count("identify", r == 1, version != firmware_ || (r == 1 && count != channels_));
}

void ForegroundWork::ReadDecimals() {
    SetPolling(false);
    uint8_t decimals[kChannelDecimalsSize] = {};
    const int32_t r = ReadChannelDecimals(access_, &window_, slave_, channels_, decimals);
    SetPolling(true);
    bool wrong = false;
    // A value above 9 counts as wrong; only the first channels_ entries are checked, and only when
    // the read returned 1.
    for (int i = 0; r == 1 && i < channels_; ++i) wrong |= decimals[i] > 9;
    Count("decimals", r == 1, wrong);
}

void ForegroundWork::FillPage() {
    const uint8_t group = nextGroup_;
    // Groups rotate one per round and wrap at ParamGroupCount; an inaccessible group skips the
    // page for that round without counting anything.
    nextGroup_ = static_cast<uint8_t>((nextGroup_ + 1) % ParamGroupCount());
    if (!ParamGroupAccessible(group)) return;
    SetPolling(false);
    const uint8_t rows = CountParamRows(access_, &window_, slave_, group);
    // With no rows, or a failed key write, the page counts as failed and the loop runs over an
    // empty list.
    bool ok = rows > 0 && WriteKey(access_, &window_, slave_, code_) == 1;
    for (const ShownRow& row : ok ? ShownRows(group) : std::vector<ShownRow>{}) {
        float value = 0;
        if (ReadParam(access_, &window_, slave_, row.address, &value) != 1) {
            ok = false;
            break;
        }
        // The last editable, non-calibration row read becomes the target of WriteBack in later
        // rounds.
        if (!row.readOnly && !row.calibration) editableAddress_ = row.address;
    }
    SetPolling(true);
    Count("page", ok);
}

void ForegroundWork::WriteBack() {
    // A value the user typed: the one the module holds, so the soak changes
    // nothing it did not mean to. The row is an editable one of a page shown.
    if (editableAddress_ < 0) return;
    SetPolling(false);
    float value = 0;
    // The key is written before both the read and the write; the chain stops at the first step
    // that does not return 1, and the value written is the one just read.
    bool ok = WriteKey(access_, &window_, slave_, code_) == 1 &&
              ReadParam(access_, &window_, slave_, editableAddress_, &value) == 1 &&
              WriteKey(access_, &window_, slave_, code_) == 1 &&
              WriteParam(access_, &window_, slave_, editableAddress_, value) == 1;
    SetPolling(true);
    Count("write", ok);
}

void ForegroundWork::CopyChannel() {
    // Targets cycle through channels 1 to channels_-1, never channel 0: with 4 channels and
    // nextChannel_ at 5, the target is 1 + 5 % 3 = 3, which gives mask 1 << 3 = 8.
    const uint8_t target = static_cast<uint8_t>(1 + nextChannel_ % (channels_ - 1));
    SetPolling(false);
    const CopyOutcome outcome = CopyChannelParameters(
        access_, &window_, slave_, {code_, 0, static_cast<uint8_t>(1u << target), channels_},
        [](uint8_t) {});
    SetPolling(true);
    Count("copy", outcome.result == kCopyOk);
}

void ForegroundWork::Calibrate() {
    // nextChannel_ advances only here, after CopyChannel has used it. With 4 channels and
    // nextChannel_ at 5, the channel is 1 and the point is 4096 + 6 % 10 = 4102.
    const uint8_t channel = static_cast<uint8_t>(nextChannel_++ % channels_);
    const int32_t point = CaliChannelAddress(kCaliBlockStart + nextChannel_ % kCaliPoints, channel);
    uint16_t ad = 0;
    // A point that does not map, or that is not a calibration parameter, counts as failed without
    // pausing polling or touching the module.
    if (point < 0 || !IsCaliParam(static_cast<uint16_t>(point), &ad, nullptr, 0, nullptr))
        return Count("calibrate", false);
    SetPolling(false);
    CalibrationSession session(access_, &window_, slave_, code_);
    bool ok = session.Begin(static_cast<uint16_t>(point), ad).result == kCaliOk;
    float value = 0;
    // All three AD reads must succeed before the point is confirmed.
    for (int i = 0; ok && i < 3; ++i) ok = session.ReadAd(&value) == kCaliOk;
    ok = ok && session.Confirm() == kCaliOk;
    // End runs even after a failed step; a failed restore makes the round's calibration fail.
    const CaliOutcome end = session.End();
    SetPolling(true);
    Count("calibrate", ok && end.result == kCaliOk && !end.restoreFailed);
}

}  // namespace tarvo::soak
