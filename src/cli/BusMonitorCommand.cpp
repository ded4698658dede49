// monitor --address LIST: the modules of the list read in turn on one
// poller, one line per module per round (address, state, values) on stdout
// or as JSON lines, with --csv one row per module per round; a silent,
// replaced or doubled module is said by its state and never shown with
// values that are not its own. Each module's figures on stderr at the end.
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>

#include "BusSession.h"
#include "CliRecorder.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "MonitorReconnect.h"
#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementText.h"
#include "module/RecordingDescription.h"
#include "texts/BusTexts.h"
#include "texts/LinkTexts.h"

namespace tarvo::cli {
namespace {

constexpr int kWakeMs = 50;  // how soon a signal or the end is noticed

void PrintRow(const CliRequest& request, const BusPollEntry& entry,
              const MeasurementMessage& message, qint64 elapsedMs) {
    const QDateTime now = QDateTime::currentDateTime();
    const int channels = entry.module.channelCount;
    const QString state = QString::fromStdString(BusStateSentence(entry));
    // Values only of a module read this round and still the one it was.
    const bool shown = message.asked && entry.state == BusModuleState::Online &&
                       message.values.size() == size_t(channels + 2);
    QStringList texts;
    QJsonObject values, shownTexts, flags;
    for (size_t i = 0; shown && i < message.values.size(); ++i) {
        const QString label = QString::fromStdString(MeasurementRowLabel(int(i), channels));
        const bool valid = message.valid != 0;
        const QString text = QString::fromStdString(
            MeasurementText(message.values[i], entry.module.decimals[i], valid));
        texts << text;
        bool number = false;
        const double value = text.toDouble(&number);
        values.insert(label, number ? QJsonValue(value) : QJsonValue());
        shownTexts.insert(label, text);
        if (const char* marker = MeasurementMarker(message.values[i], valid); marker && valid)
            flags.insert(label, QString::fromUtf8(marker));
    }
    if (request.json) {
        PrintJson(QJsonObject{{"time", now.toString(Qt::ISODateWithMs)},
                              {"elapsed", elapsedMs / 1000.0},
                              {"round", qint64(message.round)},
                              {"address", message.slave},
                              {"state", BusStateWord(entry.state)},
                              {"stateText", state},
                              {"valid", shown && message.valid != 0},
                              {"values", values},
                              {"texts", shownTexts},
                              {"flags", flags}});
        return;
    }
    QString line = now.toString(QStringLiteral("HH:mm:ss.zzz")) + '\t' +
                   QString::number(message.slave) + '\t' + state;
    if (!texts.isEmpty()) line += '\t' + texts.join('\t');
    PrintOut(line);
}

RecordingHeader DescribeBus(const BusSession& bus, const BusLine& line, int widest) {
    RecordingHeader header = DescribeRecording(bus.Modules().front().info, line);
    header.severalModules = true;
    header.identity.clear();
    for (const BusModule& module : bus.Modules()) {
        if (module.info.channelCount == 0) continue;
        if (!header.identity.empty()) header.identity += "; ";
        header.identity += IdentityText(module.info);
        header.moduleDecimals[module.info.slave].assign(
            module.info.decimals.begin(),
            module.info.decimals.begin() + module.info.channelCount + 2);
    }
    header.labels = MeasurementRowLabels(widest);
    header.decimals.clear();
    return header;
}

}  // namespace

int RunBusMonitor(const CliRequest& request, SignalContext& context) {
    BusSession bus(request);
    if (const int code = bus.Open(context); code != kExitDone) return code;
    const int widest = bus.WidestChannels();
    MeasurementRecorder recorder;
    const bool recording = !request.csvFile.isEmpty();
    const auto recordingFailed = [&] {
        return Fail(request, kExitModule,
                    request.csvFile + QStringLiteral(": ") + recorder.ErrorText());
    };
    if (recording && !recorder.Start(request.csvFile, DescribeBus(bus, request.line, widest),
                                     WaitForReader(request.csvFile, context)))
        return context.Cancelled() ? Fail(request, kExitCancelled, {}) : recordingFailed();
    if (!request.json) {
        QStringList labels;
        for (const std::string& label : MeasurementRowLabels(widest))
            labels << QString::fromStdString(label);
        PrintOut(QStringLiteral("time\taddress\tstate\t") + labels.join('\t'));
    }

    QElapsedTimer clock;
    clock.start();
    bus.StartPolling();
    const qint64 endMs = request.seconds > 0 ? qint64(request.seconds) * 1000 : -1;
    bool recordFailed = false;
    // A gateway's connection lost: made again, and each module identified
    // again by its probe before its values count.
    MonitorReconnect link(bus.Session(), bus.Poller(), MonitorReconnect::Identify::ByPlan);
    while (!recordFailed && !context.Cancelled() && (endMs < 0 || clock.elapsed() < endMs)) {
        MeasurementMessage message;
        if (bus.Queue().Take(kWakeMs, &message)) {
            const BusPollEntry entry = bus.EntryOf(message.slave);
            PrintRow(request, entry, message, clock.elapsed());
            // A module no longer the one it was gives no values to the file.
            if (entry.state != BusModuleState::Online) message.valid = 0;
            if (message.valid != 0) link.Proven();
            if (recording && !recorder.Append(message, BusStateSentence(entry)))
                recordFailed = true;
        }
        const MonitorReconnect::Change change = link.Look(context);
        if (change == MonitorReconnect::Change::Lost) bus.Plan().LineLost();
        if (change == MonitorReconnect::Change::Lost || change == MonitorReconnect::Change::Back)
            PrintLinkRow(request, link.Lost(), clock.elapsed());
        if (recording && !recordFailed && !recorder.SyncIfDue()) recordFailed = true;
    }
    bus.StopPolling();
    recorder.Stop();
    if (request.recorder) {
        const RecordStats stats = request.recorder->Stats();
        for (const BusPollEntry& entry : bus.Plan().Entries())
            PrintErr(QString::fromStdString(BusModuleStatsSentence(entry.module.slave, stats) +
                                            " · " + BusStateSentence(entry)));
    }
    if (recordFailed) return recordingFailed();
    if (context.Cancelled()) return kExitCancelled;
    // The run ended (--seconds) with the line out of reach.
    if (link.Lost())
        return Fail(request, kExitModule, QString::fromStdString(LinkLostText(request.line)));
    return kExitDone;
}

}  // namespace tarvo::cli
