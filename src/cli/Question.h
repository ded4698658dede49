#pragma once
// A yes-or-no question on the terminal before something is written.

#include <QString>

#include "SignalContext.h"

namespace tarvo::cli {

enum class Answer { Yes, No, Cancelled };

// Asks `question` on stderr and reads the answer from stdin: a plain yes in
// either language is Yes, anything else No; Ctrl-C at the question is a
// cancel, not a no.
Answer AskYesNo(const QString& question, const SignalContext& context);

}  // namespace tarvo::cli
