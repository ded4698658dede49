// monitor: the live values of every channel and both cold junctions at the
// poll interval, read by the same polling thread as the window's grid, and
// with --csv recorded by the window's recorder as well. Over a gateway a lost
// connection is a row of its own, and the run goes on once the same module
// answers again (MonitorReconnect).
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>

#include "CliRecorder.h"
#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "MessageQueue.h"
#include "MonitorReconnect.h"
#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementText.h"
#include "measurement/ReadMeasurementThread.h"
#include "module/RecordingDescription.h"
#include "texts/LinkTexts.h"
#include "texts/RecordStatsTexts.h"

namespace tarvo::cli {
namespace {

constexpr int kWakeMs = 50;  // how soon a signal or the end is noticed

void PrintMessage(const CliRequest& request, const ModuleInfo& info, const QStringList& labels,
                  const MeasurementMessage& message, qint64 elapsedMs) {
    const QDateTime now = QDateTime::currentDateTime();
    QStringList texts;
    QJsonObject values;
    QJsonObject shown;
    for (size_t i = 0; i < message.values.size(); ++i) {
        const QString label = i < size_t(labels.size()) ? labels[qsizetype(i)] : QString();
        const QString text = QString::fromStdString(
            MeasurementText(message.values[i], info.decimals[i], message.valid != 0));
        texts << text;
        bool number = false;
        const double value = text.toDouble(&number);
        values.insert(label, number ? QJsonValue(value) : QJsonValue());
        shown.insert(label, text);
    }
    if (request.json) {
        PrintJson(QJsonObject{{"time", now.toString(Qt::ISODateWithMs)},
                              {"elapsed", elapsedMs / 1000.0},
                              {"valid", message.valid != 0},
                              {"values", values},
                              {"texts", shown}});
    } else {
        PrintOut(now.toString(QStringLiteral("HH:mm:ss.zzz")) + '\t' + texts.join('\t'));
    }
}

// Counts by result and response times of the whole run, on stderr so that
// standard output keeps one line (or JSON document) per poll.
void PrintRunStats(const CliRequest& request) {
    if (request.recorder)
        PrintErr(QStringLiteral("stats: ") + StatsText(request.recorder->Stats()));
}

}  // namespace

int RunMonitor(const CliRequest& request, SignalContext& context) {
    if (!request.moduleAddresses.empty()) return RunBusMonitor(request, context);
    CliSession session(request);
    if (const int code = ConnectSession(session, request, context); code != kExitDone) return code;
    const ModuleInfo& info = session.Info();
    QStringList labels;
    for (int row = 0; row < info.channelCount + 2; ++row)
        labels << QString::fromStdString(MeasurementRowLabel(row, info.channelCount));

    // Every row reaches the system as it is written, so whatever ends the run
    // leaves a complete file.
    MeasurementRecorder recorder;
    const bool recording = !request.csvFile.isEmpty();
    const auto recordingFailed = [&] {
        return Fail(request, kExitModule,
                    request.csvFile + QStringLiteral(": ") + recorder.ErrorText());
    };
    if (recording && !recorder.Start(request.csvFile, DescribeRecording(info, request.line),
                                     WaitForReader(request.csvFile, context)))
        return context.Cancelled() ? Fail(request, kExitCancelled, {}) : recordingFailed();
    if (!request.json) PrintOut(QStringLiteral("time\t") + labels.join('\t'));

    MessageQueue queue;
    PollIdleEvent idle;
    TReadMeasurementThread thread(&idle, &queue);
    PollSettings settings;
    settings.Master = &session.Master();
    settings.PollInterval = kPollPeriodMs;
    settings.Targets = {{session.Slave(), uint8_t(labels.size())}};
    thread.ConfigurePolling(settings);
    QElapsedTimer clock;
    clock.start();
    thread.Start();

    const qint64 endMs = request.seconds > 0 ? qint64(request.seconds) * 1000 : -1;
    bool recordFailed = false;
    bool otherModule = false;
    MonitorReconnect link(session, thread);
    while (!recordFailed && !otherModule && !context.Cancelled() &&
           (endMs < 0 || clock.elapsed() < endMs)) {
        MeasurementMessage measurement;
        if (queue.Take(kWakeMs, &measurement)) {
            PrintMessage(request, info, labels, measurement, clock.elapsed());
            if (measurement.valid != 0) link.Proven();
            if (recording && !recorder.Append(measurement)) recordFailed = true;
        }
        switch (link.Look(context)) {
            case MonitorReconnect::Change::Lost:
            case MonitorReconnect::Change::Back:
                PrintLinkRow(request, link.Lost(), clock.elapsed());
                break;
            case MonitorReconnect::Change::OtherModule:
                otherModule = true;
                break;
            case MonitorReconnect::Change::None:
                break;
        }
        // Rows before a pause in the messages reach the disk too.
        if (recording && !recordFailed && !recorder.SyncIfDue()) recordFailed = true;
    }
    // The poll under way may end as it would (its reply is on its way): the
    // run's end is no cancel. One still unanswered after a time-out is not
    // waited for: the abort cuts it, and the record says the run ended.
    thread.PausePolling(request.line.timeoutMs + kWakeMs);
    session.Master().SetAbort(true);
    thread.Terminate();
    recorder.Stop();
    PrintRunStats(request);
    if (recordFailed) return recordingFailed();
    if (otherModule)
        return Fail(
            request, kExitModule,
            CliText("MonitorCommand", "%1 后面已换成另一台仪表（识别文本“%2”）")
                .arg(session.PortName(), QString::fromStdString(IdentityText(link.Other()))));
    if (context.Cancelled()) return kExitCancelled;
    // The run ended (--seconds) with the module out of reach.
    if (link.Lost())
        return Fail(request, kExitModule, QString::fromStdString(LinkLostText(request.line)));
    return kExitDone;
}

}  // namespace tarvo::cli
