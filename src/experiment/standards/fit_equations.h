#pragma once

#include "experiment/standards/fit_model.h"
#include "refinement/step.h"

namespace gado {

/// The normal equations of the standards fit at its present parameters, which have been evaluated.
NormalEquations StdNormalEq(const StdFit& fit);

}  // namespace gado
