#pragma once

#include "base/keys.h"
#include "base/settings.h"

namespace gado {

/// Changes the setting that a line of the base field names, if its value is accepted. False if the line
/// names no setting.
bool ApplySettingKey(const KeyLine& line, Settings& settings);

}  // namespace gado
