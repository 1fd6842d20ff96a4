#pragma once

#include "base/keys.h"
#include "base/settings.h"

namespace gado {

/// Changes the setting that a line of the base field names, if it names one and its value is accepted.
void ApplySettingKey(const KeyLine& line, Settings& settings);

}  // namespace gado
