#pragma once
// A parity's text (ParityText: "无校验", "奇校验", "偶校验") in the language in
// force, for what the fronts show and the files' human-readable texts. The
// table in Parity.h stays constants only.

#include <string>

#include "Parity.h"

namespace tarvo {

std::string ParityName(Parity parity);

}  // namespace tarvo
