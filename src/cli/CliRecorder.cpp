/*
 * Takes each entry the attached ring writes, on the writer's thread through RecordWritten, copies
 * it with its request and reply frames, counts it in the statistics, prints it decoded on stderr
 * with -v and writes it to the files named by --record and --capture. Entries taken before
 * SetDecoder wait in `waiting_` and are written, decoded, once a decoder is set or at Finish. One
 * mutex guards the ring cursor, decoders, statistics and waiting list; Finish detaches, writes
 * what waits and commits both files.
 */
#include "CliRecorder.h"

#include "CliOptions.h"
#include "CliTexts.h"
#include "Console.h"
#include "SignalContext.h"
#include "modbus/ModbusMaster.h"
#include "texts/FailureTexts.h"
#include "texts/RecordStatsTexts.h"
#include "texts/RecordTexts.h"

namespace tarvo::cli {
namespace {

// The most records one CopySince call copies out of the ring.
constexpr size_t kBatch = 256;

}  // namespace

KeepWaiting WaitForReader(const QString& path, const SignalContext& context) {
    // `told` lives in the lambda, so the waiting message is printed on the first call only;
    // returning false once the command is cancelled ends the wait.
    return [path, &context, told = false]() mutable {
        if (!told)
            PrintErr(CliText("CliRecorder", "tarvo-cli: 等待读取命名管道 %1 的程序…").arg(path));
        told = true;
        return !context.Cancelled();
    };
}

CliRecorder::CliRecorder(const CliRequest& request) : request_(request) {}

CliRecorder::~CliRecorder() {
    Attach(nullptr);
}

bool CliRecorder::Open(const SignalContext& context, QString* message) {
    const auto open = [&](std::unique_ptr<RecordFile> file, const QString& path) {
        FileFailure failure;
        if (file->Open(path, &failure, OutputOptions{false, WaitForReader(path, context)}))
            return file;
        *message = path + QStringLiteral(": ") + QString::fromStdString(FileFailureText(failure));
        return std::unique_ptr<RecordFile>();
    };
    // A file is opened only when its option names one; the first failure stops with the path in
    // `message`.
    if (!request_.recordFile.isEmpty() &&
        !(csv_ = open(std::make_unique<RecordCsvFile>(), request_.recordFile)))
        return false;
    if (!request_.captureFile.isEmpty() &&
        !(capture_ = open(std::make_unique<RecordCaptureFile>(), request_.captureFile)))
        return false;
    return true;
}

void CliRecorder::Attach(TModbusMaster* master) {
    AttachRing(master ? &master->Record() : nullptr);
}

void CliRecorder::AttachRing(TransactionRing* ring) {
    // The old ring loses its listener first, then what it wrote since `next_` is taken;
    // RecordWritten locks `mutex_` itself, so this runs before the lock below.
    if (ring_) {
        ring_->SetListener(nullptr);
        RecordWritten(0);  // what came last
    }
    std::lock_guard lock(mutex_);
    ring_ = ring;
    if (ring_) {
        // Starting at the ring's next sequence leaves out entries written before attaching.
        next_ = ring_->NextSequence();
        ring_->SetListener(this);
    }
}

void CliRecorder::SetDecoder(const TransactionDecoder& decoder) {
    std::lock_guard lock(mutex_);
    decoder_ = decoder;
    moduleKnown_ = true;
    // The held entries are written now, each decoded by its slave's decoder when one is set, else
    // by this one.
    for (const Held& entry : waiting_) Write(entry);
    waiting_.clear();
}

void CliRecorder::SetSlaveDecoder(uint8_t slave, const TransactionDecoder& decoder) {
    std::lock_guard lock(mutex_);
    slaveDecoders_.insert_or_assign(slave, decoder);
}

const TransactionDecoder& CliRecorder::DecoderFor(const TransactionRecord& record) const {
    const auto it = slaveDecoders_.find(record.slave);
    return it != slaveDecoders_.end() ? it->second : decoder_;
}

void CliRecorder::RecordWritten(uint64_t) {
    std::lock_guard lock(mutex_);
    TakeNew();
}

void CliRecorder::TakeNew() {
    if (!ring_) return;
    std::vector<TransactionRecord> records;
    // `next_` advances past the copied records, so each is taken once.
    next_ = ring_->CopySince(next_, &records, kBatch);
    for (const TransactionRecord& r : records) {
        Held entry{r, {}, {}, tracker_.Take(r)};
        ring_->FramesOf(r, &entry.request, &entry.reply);
        ++taken_;
        stats_.Add(r);
        Print(entry);
        if (moduleKnown_)
            Write(entry);
        else
            waiting_.push_back(std::move(entry));
    }
}

void CliRecorder::Print(const Held& entry) {
    const TransactionRecord& r = entry.record;
    // Said once: only the first port opening whose latency timer exceeds kHighLatencyMs.
    if (r.kind == RecordKind::LinkEvent && r.event == LinkEvent::PortOpened && !latencyTold_ &&
        r.latencyMs > kHighLatencyMs) {
        latencyTold_ = true;
        PrintErr(LatencyAdviceText(r.usbTty, r.latencyMs));
    }
    // With -v only foreground entries that were not merely heard on the line are printed.
    if (!request_.verbose || r.background || r.heard != HeardAs::NotHeard) return;
    PrintErr(RecordLineText(r, DecoderFor(r).Decode(r, entry.statusWords, &entry.reply)));
}

void CliRecorder::Write(const Held& entry) {
    if (!csv_ && !capture_) return;
    const std::vector<DecodedValue> decoded =
        DecoderFor(entry.record).Decode(entry.record, entry.statusWords, &entry.reply);
    if (csv_) csv_->Add(entry.record, decoded, entry.request, entry.reply);
    if (capture_) capture_->Add(entry.record, decoded, entry.request, entry.reply);
}

bool CliRecorder::Finish(QString* message) {
    // Detaching first takes the last entries, so they are written before the files are committed;
    // a failing CSV leaves the capture uncommitted.
    AttachRing(nullptr);
    std::lock_guard lock(mutex_);
    for (const Held& entry : waiting_) Write(entry);
    waiting_.clear();
    FileFailure failure;
    if (csv_ && !csv_->Commit(&failure)) {
        *message = request_.recordFile + QStringLiteral(": ") +
                   QString::fromStdString(FileFailureText(failure));
        return false;
    }
    if (capture_ && !capture_->Commit(&failure)) {
        *message = request_.captureFile + QStringLiteral(": ") +
                   QString::fromStdString(FileFailureText(failure));
        return false;
    }
    return true;
}

RecordStats CliRecorder::Stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

uint64_t CliRecorder::Taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

}  // namespace tarvo::cli
