#pragma once
// The value formats of the settings file: whole numbers as decimal text,
// switches as "True"/"False" (read back case-blind, "1"/"0" too).
#include <functional>
#include <string>

#include "PropertyStore.h"

namespace tarvo {

// A setter that hands `apply` the stored whole number; false, nothing
// applied, unless the whole text is one decimal number, else what `apply`
// says.
PropertyStore::Setter IntSetting(std::function<bool(long long)> apply);
// A setter that hands `apply` the stored switch; false for any other text.
PropertyStore::Setter BoolSetting(std::function<void(bool)> apply);
std::string BoolSettingText(bool value);

}  // namespace tarvo
