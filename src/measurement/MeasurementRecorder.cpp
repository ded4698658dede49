/*
 * Writes a measurement CSV. Start opens the target and writes the header block and the column row,
 * then each Append formats and writes one row. WriteAll counts committed_ bytes only after a full
 * write and flush, and SyncIfDue calls Sync, which runs fdatasync, only when a second has passed
 * and new bytes exist. Any failure goes to Fail, which trims the file back to committed_, closes
 * it and sets error_. Recording() is just whether the file is open, so later calls then return
 * false.
 */
#include "MeasurementRecorder.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "CsvText.h"
#include "MeasurementText.h"

namespace tarvo {
namespace {

constexpr int64_t kSyncPeriodMs = 1000;

std::string IsoTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

// The file's texts follow the language in force when it is written.
std::string Tr(const char* text) {
    return QCoreApplication::translate("MeasurementRecorder", text).toStdString();
}

std::string HeaderLine(const char* key, const std::string& value) {
    return CsvField(Tr(key)) + ',' + CsvField(value) + "\r\n";
}

}  // namespace

QString RecordingFileName(const QDateTime& time) {
    return QCoreApplication::translate("MeasurementRecorder", "测量记录_%1.csv")
        .arg(time.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

MeasurementRecorder::MeasurementRecorder(RecorderClock clock) : clock_(std::move(clock)) {}

MeasurementRecorder::~MeasurementRecorder() {
    Stop();
}

// Each clock falls back to the system's when its function is empty, so tests can pin both.
QDateTime MeasurementRecorder::Now() const {
    return clock_.now ? clock_.now() : QDateTime::currentDateTime();
}

int64_t MeasurementRecorder::MonotonicMs() const {
    if (clock_.monotonicMs) return clock_.monotonicMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// TargetKindOf decides the path. A regular or missing name is opened truncated as a file, and a
// pipe or character device is opened through OpenStream and wrapped by file_. A refused kind keeps
// its reason for error_.
bool MeasurementRecorder::Open(const QString& path, const KeepWaiting& keepWaiting) {
    FileFailure failure;
    const TargetKind kind = TargetKindOf(path, &failure);
    stream_ = kind == TargetKind::Stream;
    file_.setFileName(path);
    // Unbuffered: each row goes to the system at once, and a failed write is
    // seen at that row rather than at some later flush.
    if (kind == TargetKind::File &&
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return true;
    if (kind == TargetKind::File) failure.reason = file_.errorString().toStdString();
    if (stream_) {
        const int fd = OpenStream(path, keepWaiting, &failure);
        if (fd >= 0 && file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                  QFileDevice::AutoCloseHandle))
            return true;
    }
    error_ = QCoreApplication::translate("MeasurementRecorder", "无法创建记录文件：%1")
                 .arg(QString::fromStdString(failure.reason));
    return false;
}

// Stops any running recording and resets the counters, so one recorder serves many runs; the
// header goes out in one WriteAll and is synced at once.
bool MeasurementRecorder::Start(const QString& path, const RecordingHeader& header,
                                const KeepWaiting& keepWaiting) {
    Stop();
    error_.clear();
    rows_ = 0;
    committed_ = synced_ = 0;
    header_ = header;
    path_ = path;
    if (!Open(path, keepWaiting)) return false;
    const QDateTime start = Now();
    startMs_ = stopMs_ = lastSyncMs_ = MonotonicMs();

    std::string text = kUtf8Bom;
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "仪表"), header.identity);
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "固件版本"),
                       std::to_string(header.firmware));
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "通讯端口"), header.port);
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "通讯速率bps"),
                       std::to_string(header.baudRate));
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "校验方式"), header.parity);
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "停止位"),
                       std::to_string(header.stopBits));
    std::string slaves = std::to_string(header.slave);
    // With several modules, the address list is moduleDecimals' keys in ascending order, space
    // separated, e.g. 1 3 7; header.slave is then not used.
    if (header.severalModules) {
        slaves.clear();
        for (const auto& [slave, places] : header.moduleDecimals)
            slaves += (slaves.empty() ? "" : " ") + std::to_string(slave);
    }
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "从站地址"), slaves);
    text += HeaderLine(QT_TRANSLATE_NOOP("MeasurementRecorder", "开始时间"), IsoTime(start));
    text += "\r\n" + CsvField(Tr(QT_TRANSLATE_NOOP("MeasurementRecorder", "时间"))) + ',' +
            CsvField(Tr(QT_TRANSLATE_NOOP("MeasurementRecorder", "经过秒数")));
    if (header.severalModules)
        text += ',' + CsvField(Tr(QT_TRANSLATE_NOOP("MeasurementRecorder", "地址")));
    for (const std::string& label : header.labels) text += ',' + CsvField(label);
    text += ',' + CsvField(Tr(QT_TRANSLATE_NOOP("MeasurementRecorder", "状态"))) + "\r\n";
    return WriteAll(text) && Sync();
}

// Values flagged by MeasurementMarker go into the status as label:marker instead of a cell. An
// invalid message leaves every cell empty, and with no state given its status is the link-lost
// text.
std::string MeasurementRecorder::FormatRow(const MeasurementMessage& message, const QDateTime& time,
                                           int64_t elapsedMs, const std::string& state) const {
    char elapsed[32];
    // Elapsed ms as seconds with three decimals: 61234 becomes 61.234.
    std::snprintf(elapsed, sizeof elapsed, "%lld.%03lld", static_cast<long long>(elapsedMs / 1000),
                  static_cast<long long>(elapsedMs % 1000));
    std::string row = IsoTime(time) + ',' + elapsed;
    const bool valid = message.valid != 0;
    std::string status = state;
    if (!valid && state.empty()) status = Tr(QT_TRANSLATE_NOOP("MeasurementRecorder", "通讯中断"));
    const std::vector<uint8_t>* places = &header_.decimals;
    // The column of each value: a module with fewer channels than the
    // widest leaves the channels it lacks empty.
    std::vector<size_t> columns;
    for (size_t i = 0; i < message.values.size(); ++i) columns.push_back(i);
    if (header_.severalModules) {
        row += ',' + std::to_string(message.slave);
        const auto own = header_.moduleDecimals.find(message.slave);
        if (own != header_.moduleDecimals.end()) places = &own->second;
        // With several modules, the last two values move to the last two label columns: 6 values
        // under 10 labels put values 4 and 5 in columns 8 and 9.
        const size_t channels = message.values.size() >= 2 ? message.values.size() - 2 : 0;
        const size_t widest = header_.labels.size() >= 2 ? header_.labels.size() - 2 : 0;
        for (size_t i = channels; i < columns.size(); ++i) columns[i] = widest + (i - channels);
    }
    std::vector<std::string> cells(header_.labels.size());
    for (size_t i = 0; i < columns.size() && valid; ++i) {
        // A message from before a reconnection may hold fewer values.
        if (columns[i] >= cells.size()) continue;
        const float value = message.values[i];
        if (const char* marker = MeasurementMarker(value, valid)) {
            if (!status.empty()) status += ' ';
            status += header_.labels[columns[i]] + ':' + marker;
            continue;
        }
        // Places come from this module's own list when it has one, else from the header decimals;
        // a value past the list gets 0 places.
        cells[columns[i]] = MeasurementText(value, i < places->size() ? (*places)[i] : 0, valid);
    }
    for (const std::string& cell : cells) row += ',' + cell;
    return row + ',' + CsvField(status);
}

bool MeasurementRecorder::Append(const MeasurementMessage& message) {
    return Append(message, {});
}

// rows_ and stopMs_ advance only after the row was fully written, and each row then gives
// SyncIfDue a chance to sync.
bool MeasurementRecorder::Append(const MeasurementMessage& message, const std::string& state) {
    if (!Recording()) return false;
    const int64_t now = MonotonicMs();
    const std::string row = FormatRow(message, Now(), now - startMs_, state) + "\r\n";
    if (!WriteAll(row)) return false;
    ++rows_;
    stopMs_ = now;
    return SyncIfDue();
}

bool MeasurementRecorder::SyncIfDue() {
    if (!Recording()) return false;
    const int64_t now = MonotonicMs();
    stopMs_ = now;
    // Nothing new since the last sync: a stick is not woken for nothing.
    if (now - lastSyncMs_ < kSyncPeriodMs || synced_ == committed_) return true;
    return Sync();
}

// committed_ grows only after the whole text is written and flushed without error, so it ends at a
// row boundary for Fail to cut back to.
bool MeasurementRecorder::WriteAll(const std::string& text) {
    const qint64 written = file_.write(text.data(), static_cast<qint64>(text.size()));
    // Flushing an unbuffered file costs nothing, but a device could still
    // hold bytes back; its error shows only here.
    if (written != static_cast<qint64>(text.size()) || !file_.flush() ||
        file_.error() != QFileDevice::NoError) {
        Fail(file_.errorString());
        return false;
    }
    committed_ += written;
    return true;
}

bool MeasurementRecorder::Sync() {
    lastSyncMs_ = MonotonicMs();
    synced_ = committed_;
    // A pipe or a device has no disk to reach (fdatasync refuses it).
    if (!stream_ && ::fdatasync(file_.handle()) != 0) {
        Fail(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// Clears the error state first. A regular file is then cut back to committed_, dropping any
// partial row, while a stream keeps what already reached its reader.
void MeasurementRecorder::Fail(const QString& what) {
    // A row cut short would be a corrupt last line; the file ends with the
    // last complete one instead.
    file_.unsetError();
    if (!stream_) file_.resize(committed_);
    file_.close();
    error_ = QCoreApplication::translate("MeasurementRecorder", "记录文件写入失败，记录已停止：%1")
                 .arg(what);
}

// A final sync with its result ignored, so rows since the last timed sync reach the disk; stopMs_
// freezes ElapsedSeconds.
void MeasurementRecorder::Stop() {
    if (!Recording()) return;
    stopMs_ = MonotonicMs();
    if (!stream_) (void)::fdatasync(file_.handle());
    file_.close();
}

double MeasurementRecorder::ElapsedSeconds() const {
    // While recording, time runs to now; afterwards it stays at the last stop, append or sync
    // check.
    const int64_t end = Recording() ? MonotonicMs() : stopMs_;
    return static_cast<double>(end - startMs_) / 1000.0;
}

}  // namespace tarvo
