#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "molecule/registry.h"

namespace gado {

/// f(r) of experiment and theory at each r, in Angstrom.
struct RadialDistribution {
  std::vector<double> r, experimental, theoretical;
};

/// The command FUR: joins the experimental sM(s) of the curves, the first of them setting the scale, and
/// reports its sine transform beside that of the theory. Every failure is fatal.
RadialDistribution Fur(Report& report, const Settings& settings, Molecules& molecules, const IntTable& table,
                       const std::vector<CurveRef>& curves);

}  // namespace gado
