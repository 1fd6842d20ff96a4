#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "molecule/registry.h"

// The two curves that FUR transforms, before they are divided by a g-function and damped.

namespace gado {

/// sM(s) at ascending s.
struct SmsCurve {
  std::vector<double> s, sM;
};

/// For debugging: the title, then a line for each point with `gap` between s and sM.
void ListCurve(Report& report, const char* title, const char* gap, const SmsCurve& curve);

/// The experimental sM(s) of the curves as one. Each is scaled onto those before it, and where it shares a
/// point with them it counts as much as all of them together. A curve that cannot be scaled is reported
/// and left out.
SmsCurve JoinCurves(Report& report, const IntTable& table, const std::vector<CurveRef>& curves);

/// The theory that FurType sets beside the experiment. Unless the type is "old" it is scaled onto the
/// experiment, which is continued with it beyond one end or both.
SmsCurve MatchTheory(Report& report, const Settings& settings, Molecules& molecules, SmsCurve& experiment);

}  // namespace gado
