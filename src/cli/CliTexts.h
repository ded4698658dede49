#pragma once
// How the command line words the module layer's codes where it says them
// otherwise than the window; what both say alike comes from src/texts.

#include <QString>

#include "module/ParamWriteVerify.h"
#include "module/ReadFailure.h"

namespace tarvo::cli {

// The translation of `text`: QCoreApplication::translate by another name,
// which lupdate is told of (scripts/check-translations.sh); the context and
// the text are written as literals.
QString CliText(const char* context, const char* text);

// Why reading the module's configuration or live values failed on the link
// named `linkName` (a restore says it as the window does: ReadFailureText).
QString ReadFailureMessage(const ReadFailure& failure, const std::string& linkName);

// What became of a write that took effect, as `write` prints it.
QString WrittenText(const WriteOutcome& outcome);

}  // namespace tarvo::cli
