#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "molecule/registry.h"

namespace gado {

/// The command AUTOGROUP=AMPLITUDES. Amplitudes under one peak of the theoretical radial distribution
/// cannot be told apart, so each peak gets a new refinement group. It is given to the terms under the peak
/// that have no group yet and no hydrogen atom. The new numbers avoid the groups of the curves' scales.
void AutoAmplGroup(Report& report, const Settings& settings, Molecules& molecules, const IntTable& table);

}  // namespace gado
