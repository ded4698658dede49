#pragma once
// Where tarvo-cli writes: results on stdout (text or JSON), messages, progress
// and frames on stderr. Both UTF-8, flushed line by line so a script or a
// pipe sees each line as it comes.

#include <QJsonValue>
#include <QString>

namespace tarvo::cli {

void PrintOut(const QString& line);  // a newline is added
void PrintErr(const QString& line);  // a newline is added
// One JSON document on one line of stdout (JSON Lines for monitor).
void PrintJson(const QJsonValue& value);

}  // namespace tarvo::cli
