#pragma once

#include "experiment/standards/fit_model.h"
#include "refinement/step.h"

namespace gado {

/// The normal equations of the standards fit at its present parameters, which have been evaluated.
/// With `misfits`, one per point of each curve, they take the place of measured minus model.
NormalEquations StdNormalEq(const StdFit& fit, const std::vector<std::vector<double>>* misfits = nullptr);

}  // namespace gado
