#pragma once
// Records measurement messages to a CSV file as they arrive, for a heat run
// or a drift check: UTF-8 with a byte-order mark (so spreadsheet programs
// pick the encoding), a header block describing the module and the line, a
// column header, then one row per message. Used alike by the main window and
// the command-line tool.
//
// Every row is handed to the operating system as soon as it is formed (a
// crashed or killed process loses nothing) and the file is synced to the
// disk at least once a second (a power loss loses at most that second). A
// failed write (disk full, stick pulled) stops the recording: the file keeps
// every complete row written before it, and ErrorText() says why. A named
// pipe or a character device is written as it is (neither truncated nor
// synced); a socket and the like are refused.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ReadMeasurementThread.h"
#include "files/OutputTarget.h"

namespace tarvo {

// What the header block says about the recording.
struct RecordingHeader {
    std::string identity;  // the module's identity text
    int32_t firmware = 0;
    std::string port;  // e.g. "COM100"
    uint32_t baudRate = 0;
    std::string parity;  // e.g. "偶校验"
    int stopBits = 1;
    uint8_t slave = 1;
    // One per value of a message, in order (MeasurementRowLabels).
    std::vector<std::string> labels;
    // Places shown for each value; missing entries mean none.
    std::vector<uint8_t> decimals;
    // Several modules of a line, one row per module per round: an address
    // column; `labels` are those of the module with the most channels, and a
    // module's cold junctions go to the last two columns. Each module's
    // places by its address.
    bool severalModules = false;
    std::map<uint8_t, std::vector<uint8_t>> moduleDecimals;
};

// Where the recorder takes its times from; tests set both.
struct RecorderClock {
    std::function<QDateTime()> now;        // local time; empty: the system's
    std::function<int64_t()> monotonicMs;  // elapsed time; empty: steady clock
};

// "测量记录_YYYYMMDD_HHMMSS.csv" for `time`.
QString RecordingFileName(const QDateTime& time);

class MeasurementRecorder {
  public:
    explicit MeasurementRecorder(RecorderClock clock = {});
    ~MeasurementRecorder();  // stops a running recording
    MeasurementRecorder(const MeasurementRecorder&) = delete;
    MeasurementRecorder& operator=(const MeasurementRecorder&) = delete;

    // Creates (or replaces) `path` and writes the header block and the column
    // header. False, with the reason in ErrorText(), when that fails.
    // `keepWaiting`: for a named pipe without a reader yet.
    bool Start(const QString& path, const RecordingHeader& header,
               const KeepWaiting& keepWaiting = {});
    // Writes one row for `message`. False when not recording or when the
    // write failed; after a failure the recording has stopped.
    bool Append(const MeasurementMessage& message);
    // As Append, the module's `state` (several modules) leading the status.
    bool Append(const MeasurementMessage& message, const std::string& state);
    // Syncs the file to the disk when the last sync is a second old; call it
    // from a timer so rows before a pause in the messages reach the disk too.
    // False when the sync failed (and the recording stopped).
    bool SyncIfDue();
    // Ends the recording; the file keeps every row written.
    void Stop();

    bool Recording() const { return file_.isOpen(); }
    const QString& Path() const { return path_; }
    int64_t Rows() const { return rows_; }
    // Seconds since Start (of the last recording, while it ran).
    double ElapsedSeconds() const;
    // Why the last Start failed or the last recording stopped on its own;
    // empty otherwise.
    const QString& ErrorText() const { return error_; }

    // The row text for `message` at `time`, `elapsedMs` after the start,
    // without the line end.
    std::string FormatRow(const MeasurementMessage& message, const QDateTime& time,
                          int64_t elapsedMs, const std::string& state = {}) const;

  private:
    bool Open(const QString& path, const KeepWaiting& keepWaiting);
    bool WriteAll(const std::string& text);
    bool Sync();
    void Fail(const QString& what);
    QDateTime Now() const;
    int64_t MonotonicMs() const;

    RecorderClock clock_;
    QFile file_;
    bool stream_ = false;  // a named pipe or a device: no sync, no truncation
    QString path_;
    RecordingHeader header_;
    int64_t rows_ = 0;
    int64_t startMs_ = 0;
    int64_t stopMs_ = 0;
    int64_t lastSyncMs_ = 0;
    // Bytes of complete rows: a row cut short by a failure is cut off again.
    int64_t committed_ = 0;
    int64_t synced_ = 0;  // bytes as of the last sync
    QString error_;
};

}  // namespace tarvo
