#pragma once
// TModbusMaster: the one Modbus RTU master. Public interface agreed with the
// windows, the polling thread and the simulator tests; private members are the
// implementation's own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "MasterLock.h"
#include "MasterSinks.h"
#include "MasterTexts.h"
#include "Modbus.h"
#include "RegisterAccess.h"
#include "TransactionRing.h"

namespace tarvo {

// Entries the transaction record keeps unless told otherwise (the module's
// master keeps kModuleRecordCapacity, see module/LineMaster.h).
constexpr size_t kDefaultRecordCapacity = 1024;

class TModbusMaster : public TMODBUS, public IRegisterAccess {
  public:
    // port, panel and log are not owned; panel and log may be null.
    TModbusMaster(ISerialPort* port, IStatusPanel* panel, uint16_t rxCapacity, uint16_t txCapacity,
                  uint32_t logLineLimit, ILogSink* log, IClock* clock = nullptr,
                  size_t recordCapacity = kDefaultRecordCapacity);
    ~TModbusMaster() override;

    void SetLogTarget(ILogSink* log);
    // Words a failed result for the log's red line (a front's texts, which
    // know the gateway's results), given the device the port was opened on
    // (Device()); empty: ResultText. Set before the master is used from
    // other threads.
    void SetResultWording(std::function<std::string(int32_t, const std::string&)> words);
    // Values written to register `reg` (functions 102 and 16) are secret: an
    // access code. The log shows their bytes (and the CRC, which would give
    // them away) as "**"; the record keeps them zeroed, its CRC made again,
    // marked `masked`. A value equal to `shown` (the status query key, which
    // is no secret) stays as it is. Set before the master is used from other
    // threads.
    void SetSecretRegister(uint16_t reg, float shown);
    void SetAbort(bool flag);
    // While set, a foreground transaction under way ends at its next wait
    // slice (a few ms) with kResultCancelled, or kResultCancelledUnanswered
    // once its request has gone out, and none is begun; the polling
    // thread's transactions are not affected. For cancelling an operation.
    void CancelForeground(bool flag);
    void SetRetryCount(uint8_t n);
    void SetBusIdleWait(bool flag);
    bool AcquireMaster();
    void ReleaseMaster();

    int32_t SendRequest() override;
    int32_t ReceiveReply() override;

    void LogRequest();
    void LogReply();
    void LogResult();
    void ShowStatus(Colour colour);

    // IRegisterAccess
    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override;
    bool Aborted() const override;

    // The record of every transaction (foreground and polling), of bytes
    // discarded and of link events.
    TransactionRing& Record() { return record_; }
    const TransactionRing& Record() const { return record_; }
    // Writes a link event into the record now; from any thread.
    void RecordLinkEvent(LinkEvent event, int32_t baudRate = 0, int16_t latencyMs = kNoTime,
                         int16_t usbTty = -1);

    // Read access for tests and diagnostics (the text last shown on the panel).
    const std::string& StatusText() const { return statusText_; }
    uint8_t Tries() const { return tries_; }
    uint8_t RetryCount() const { return retryCount_; }
    // The re-sends the transaction under way may make.
    uint8_t RetriesNow() const {
        return limits_.tries > 0 ? static_cast<uint8_t>(limits_.tries - 1) : retryCount_.load();
    }

  private:
    void DiscardInputOnOpen() override;
    bool OpeningStopped() const override;
    // Logs and records what the port itself threw away (a stale Modbus TCP
    // reply).
    void LogPortDiscards();
    void PortClosedForReopen() override;
    // The transaction just ended, into the record.
    void RecordExchange(int32_t function, uint16_t start, uint16_t count, double startedAt);
    // `fault`: what was wrong with a damaged try thrown away before the
    // request goes again; kResultOk for bytes that came unasked (late).
    void RecordDiscarded(const uint8_t* bytes, int count, int32_t fault = kResultOk);
    void RecordValues(TransactionRecord* record) const;
    // Whether the request built carries a secret value (SetSecretRegister).
    bool SecretRequest() const;
    // `frame` (the request, `length` bytes) with its secret value zeroed and
    // its CRC made again.
    static void MaskSecret(uint8_t* frame, int length);
    // The kind of link the port is, as entries say it.
    RecordLink LinkOfPort() const;
    // The wall-clock time of the master's monotonic `seconds`, µs since 1970.
    int64_t WallMicrosAt(double seconds);
    // The same for a transaction's own stamps (one thread at a time): the
    // offset between the clocks is taken again once a second, not twice a
    // transaction, so that a step of the wall clock still shows within it.
    int64_t TransactionWallMicrosAt(double seconds);
    bool Background() const;
    bool Stopping() const;
    // Sleeps while the rest of a reply under way crosses the line, at most
    // until the time-out from `startTick`; a stop wakes it.
    void AwaitRestOfReply(uint32_t startTick);
    // The result of a transaction ended by Stopping().
    int32_t StopResult() const;
    bool Deadline(uint32_t startTick) const;
    // Longest single block on the port: the abort flag is noticed within it.
    static constexpr int kWaitSliceMs = 4;
    int WaitSliceMs(uint32_t startTick) const;
    // The same at a tick already read: a wait loop reads the clock once a turn.
    bool Deadline(uint32_t startTick, uint32_t nowTick) const;
    int WaitSliceMs(uint32_t startTick, uint32_t nowTick) const;
    void ShowStatusText(MasterStatus status, Colour colour);
    void AppendLogLine(const std::string& text, Colour colour);
    void WaitLineSilence();
    void MarkLineActivity();
    int32_t WaitBusIdle(bool background);
    // Sends the built request until its reply's first byte comes, tries_
    // counting the failed tries; -1 when it gave up or was stopped.
    int32_t SendAttempts();
    // Throws away what comes until the line has been silent for the
    // inter-frame gap, or the time-out from `startTick` has passed.
    void AwaitGapSilence(uint32_t startTick);
    // Takes reply bytes until the reply is complete or the time-out passed;
    // -1 when a stop or a closed port ended the transaction.
    int32_t CollectReply();
    // After a complete reply that does not answer the request, with tries
    // left: logs it as discarded and sends the request again.
    bool ResendAfterNonAnswer();
    int32_t HandOver();
    int32_t PutFrameOnLine(uint32_t startTick);
    bool WaitQuietLine();
    // Makes a link that may hold replies back anew; false when it failed
    // (the port is closed then).
    bool RenewLink();
    void DiscardStaleInput();
    void NoteLateReply(double sentAt);
    void LogDiscarded(const uint8_t* bytes, int count);
    int32_t AwaitFirstByte(bool* matched);
    // Takes what the reply still lacks from the port in one read; false when
    // nothing came, the port had fewer bytes than asked, or the reply is
    // complete.
    bool TakeReplyBytes();
    void FinishReply();
    const float* ReadValues(int32_t function, ICaller* caller, uint8_t slave, int32_t* result,
                            uint8_t n, uint16_t start, float* dest);
    int32_t Exchange(int32_t function, ICaller* caller, uint8_t slave, uint16_t start,
                     uint16_t count);

    ILogSink* log_;  // not owned; the log window's visibility comes with it
    std::function<std::string(int32_t, const std::string&)> resultWords_;
    int32_t secretRegister_ = -1;  // none
    float secretShown_ = 0.0f;
    uint32_t logLineLimit_;
    std::string statusText_;
    IStatusPanel* panel_;  // not owned
    MasterLock lock_;
    uint8_t tries_ = 0;
    std::atomic<uint8_t> retryCount_{0};
    std::atomic<bool> busIdleWait_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> cancelForeground_{false};
    WakeSignal stopWake_;          // woken when abort_ or cancelForeground_ is set
    double lastLineActivity_ = 0;  // seconds, end of the last byte sent or taken
    // After a transaction without a clean answer the line is not trusted:
    // the next request waits for silence and throws away what still comes.
    bool lineSuspect_ = false;
    // A request went unanswered (time-out, re-send): its reply may still
    // arrive, so the silence demanded is its time-out plus lateSeconds_.
    bool replyDue_ = false;
    uint8_t dueAddress_ = 0;  // the slave whose reply is due
    // It was asked for on the connection in use (not one closed since).
    bool dueOnLink_ = false;
    double lateSeconds_ = 0;        // longest lateness of a reply seen since the last clean one
    double firstSendAt_ = 0;        // seconds, first attempt of the current transaction
    double lastSendAt_ = 0;         // seconds, the latest request put on the line
    double wallOffsetAt_ = -1e9;    // seconds, when the offset below was taken
    int64_t wallOffsetMicros_ = 0;  // wall clock less monotonic clock, µs
    bool outputStuck_ = false;      // a request did not leave within the time-out
    bool requestSent_ = false;      // the port took bytes of the current transaction's request
    uint8_t replyLength_ = 0;       // the expected length of the request's reply, for a re-send
    std::string logText_;           // reused, so logging allocates nothing per line
    // The time-out the request whose reply is due was given: that reply is
    // late against it, not against whatever time-out the next request runs
    // with (a scan's short probes, then polling at the settings' time-out).
    int32_t dueTimeoutMs_ = 0;
    TransactionRing record_;
    uint8_t sends_ = 0;           // the current transaction's requests put on the line
    bool replyComplete_ = false;  // the last try took a whole reply ...
    bool replyChecked_ = false;   // ... whose CRC was right
    double replyAt_ = 0;          // seconds, its last byte
};

}  // namespace tarvo
