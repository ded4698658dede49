#pragma once
// What the window says after a restore: each parameter's outcome, and the
// module's new line settings when a row that changes them went out.
#include <QString>
#include <string>

#include "module/ConfigRestore.h"

namespace tarvo {

QString RestoreOutcomeText(const RestorePlan& plan, const RestoreReport& report,
                           const std::string& linkName);

}  // namespace tarvo
