#pragma once

#include "base/settings.h"
#include "numeric/matrix.h"
#include "refinement/context.h"

namespace gado {

/// The theoretical sM(s) at the points of a refinement and how it changes with the variables, all without the
/// scales of the curves.
struct SmsDerivatives {
  std::vector<double> sM;
  Matrix byVariable;  // a row for each point and a column for each variable, both from 0
};

/// The model must be up to date, as MinEvaluate leaves it.
SmsDerivatives MinSmsDer(const Settings& settings, const MinContext& ctx);

}  // namespace gado
