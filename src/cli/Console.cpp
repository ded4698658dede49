/*
 * Writes command output to stdout and messages to stderr, one flushed line at a time. It records
 * when a reader closes stdout, and gathers a command's JSON result and error into one held object
 * until PrintJsonResult prints it once.
 */
#include "Console.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace tarvo::cli {
namespace {

std::atomic<bool> outputClosed{false};
// Empty until the first HoldJsonResult; reset after printing.
std::optional<QJsonObject> held;

bool PrintLine(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    // The line counts as written only when the flush succeeds.
    return std::fflush(stream) == 0;
}

void PrintResult(const QByteArray& bytes) {
    // SIGPIPE is ignored (SignalContext): a reader gone shows as EPIPE here.
    if (!PrintLine(stdout, bytes) && errno == EPIPE) {
        outputClosed = true;
        std::clearerr(stdout);
    }
}

}  // namespace

void PrintOut(const QString& line) {
    PrintResult(line.toUtf8());
}

void PrintErr(const QString& line) {
    // Failures writing to stderr are not checked.
    PrintLine(stderr, line.toUtf8());
}

void PrintJson(const QJsonValue& value) {
    // Any value that is not an array is printed as an object, so a scalar would print as an empty
    // object.
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    PrintResult(document.toJson(QJsonDocument::Compact));
}

bool OutputClosed() {
    return outputClosed.load();
}

void HoldJsonResult(const QJsonObject& document) {
    if (!held) held.emplace();
    // Keys are merged, and a key given again overwrites its earlier value.
    for (auto it = document.begin(); it != document.end(); ++it) held->insert(it.key(), it.value());
}

void HoldJsonError(const QString& message, int exitCode) {
    // The first error held is kept; later errors are dropped.
    if (held && held->contains(QStringLiteral("error"))) return;
    HoldJsonResult(QJsonObject{{"error", message}, {"exit", exitCode}});
}

void PrintJsonResult() {
    if (held) PrintJson(*held);
    // Cleared after printing, so a second call prints nothing.
    held.reset();
}

}  // namespace tarvo::cli
