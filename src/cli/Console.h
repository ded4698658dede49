#pragma once
// Where tarvo-cli writes: results on stdout (text or JSON), messages, progress
// and frames on stderr. Both UTF-8, flushed line by line so a script or a
// pipe sees each line as it comes. A stdout that was closed (`monitor | head
// -1`) is noted, and the command stops as if asked to (OutputClosed).

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tarvo::cli {

void PrintOut(const QString& line);  // a newline is added
void PrintErr(const QString& line);  // a newline is added
// One JSON document on one line of stdout (JSON Lines for monitor).
void PrintJson(const QJsonValue& value);

// Whether a write to stdout failed because nobody reads it any more.
bool OutputClosed();

// A one-shot command's JSON document: held until the command and its record
// files are done, then printed once by PrintJsonResult, with the error
// inside it when there is one, so that a script always reads one document.
// `document`'s fields are added to what is held.
void HoldJsonResult(const QJsonObject& document);
// The first error stays: {"error": message, "exit": exitCode}.
void HoldJsonError(const QString& message, int exitCode);
// Prints the document held, if any, and forgets it.
void PrintJsonResult();

}  // namespace tarvo::cli
