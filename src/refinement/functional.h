#pragma once

#include <limits>
#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "refinement/context.h"

// Moving the variables, and the value of X^2 where they stand.

namespace gado {

/// The X^2 of parameters that describe no molecule, or give no finite number.
inline constexpr double kNoFunctional = std::numeric_limits<double>::infinity();

/// Brings the model up to date with its parameters and returns X^2. The curves get their sMth, and the
/// context the parts of X^2 and the R-factors.
double MinEvaluate(Report& report, const Settings& settings, MinContext& ctx);

/// Adds a step to the variables and returns the new X^2. The step is cut where it would take a mole fraction
/// out of range. It is undone if X^2 is above the bound or is kNoFunctional.
double MinUpDadePrm(Report& report, const Settings& settings, MinContext& ctx, Values step, double bound);

/// Gives the variables these values, with the mole fractions brought into range. Linked parameters keep
/// their differences.
void MinSetVars(MinContext& ctx, std::vector<double> values);

/// All that the variables can change, kept aside. Taking a step back by subtraction would leave its rounding
/// behind, and could not mend a value that has overflowed.
class SavedModel {
 public:
  explicit SavedModel(const MinContext& ctx);
  void Restore(MinContext& ctx) const;

 private:
  Molecules molecules_;
  std::vector<double> scales_;
};

}  // namespace gado
