/*
 * Passes each log line of the master to stderr as it comes, dropping its colour.
 */
#include "StderrLogSink.h"

#include "Console.h"

namespace tarvo::cli {

void StderrLogSink::AppendLine(const std::string& text, Colour) {
    PrintErr(QString::fromStdString(text));
}

}  // namespace tarvo::cli
