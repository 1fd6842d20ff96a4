#pragma once

#include "base/settings.h"
#include "refinement/context.h"
#include "refinement/step.h"

namespace gado {

/// The normal equations of the functional at the present parameters, for which the model must be up to date.
NormalEquations MinNormalEq(const Settings& settings, const MinContext& ctx);

}  // namespace gado
