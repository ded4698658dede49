#pragma once
// The command line's end of the transaction record: each entry the master
// (or a line monitor) writes is taken at once (on the thread that wrote
// it), printed decoded on stderr with -v (the master's foreground work, as
// the window's log shows it; monitor-line prints what it hears itself),
// written to the --record CSV and --capture pcapng files, and counted for
// the statistics. A USB converter's high latency timer is said once.

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "modbus/RecordStats.h"
#include "modbus/TransactionRing.h"
#include "module/StatusQueryTracker.h"
#include "module/TransactionDecoder.h"
#include "record/RecordCaptureFile.h"
#include "record/RecordCsvFile.h"

namespace tarvo {
class TModbusMaster;
}

namespace tarvo::cli {

struct CliRequest;
class SignalContext;

// While a named pipe `path` written to has no reader: says once on stderr
// that it waits for one, and waits until a signal stops the command.
KeepWaiting WaitForReader(const QString& path, const SignalContext& context);

class CliRecorder final : public IRecordListener {
  public:
    explicit CliRecorder(const CliRequest& request);
    ~CliRecorder() override;

    // Creates the files of --record and --capture: false with the message.
    bool Open(const SignalContext& context, QString* message);
    // Takes the entries of `master` from now on (null: none).
    void Attach(TModbusMaster* master);
    // Takes the entries of `ring` from now on (null: none).
    void AttachRing(TransactionRing* ring);
    // What the files and lines name from now on; entries written while no
    // module was known wait for it (or for Finish).
    void SetDecoder(const TransactionDecoder& decoder);
    // What one slave's entries are named by from now on (a line monitor
    // hears several modules).
    void SetSlaveDecoder(uint8_t slave, const TransactionDecoder& decoder);
    // Puts the files in place: false with the message.
    bool Finish(QString* message);

    // Statistics of every entry taken so far, and of those after `mark`.
    RecordStats Stats() const;
    uint64_t Taken() const;

    void RecordWritten(uint64_t sequence) override;

  private:
    struct Held {
        TransactionRecord record;
        std::vector<uint8_t> request, reply;
        bool statusWords = false;
    };
    void TakeNew();
    void Write(const Held& entry);
    void Print(const Held& entry);
    const TransactionDecoder& DecoderFor(const TransactionRecord& record) const;

    const CliRequest& request_;
    mutable std::mutex mutex_;
    TransactionRing* ring_ = nullptr;
    uint64_t next_ = 1;
    uint64_t taken_ = 0;
    TransactionDecoder decoder_;
    std::map<uint8_t, TransactionDecoder> slaveDecoders_;
    bool moduleKnown_ = false;
    StatusQueryTracker tracker_;
    RecordStats stats_;
    std::vector<Held> waiting_;
    std::unique_ptr<RecordFile> csv_;
    std::unique_ptr<RecordFile> capture_;
    bool latencyTold_ = false;
    QString writeFailure_;
};

}  // namespace tarvo::cli
