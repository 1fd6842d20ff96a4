#pragma once

#include <vector>

#include "refinement/context.h"

// Numerical derivatives by a variable of the z-matrix. They are those of the move that the variable really
// makes, with all its links and all atoms that are placed from the moved ones. The molecules are not changed,
// so workers may call these. `accuracy` is the setting DerErr.

namespace gado {

/// Of the distance of each GED term of a static record, which is the job molecule `molecule` or one of its
/// pseudoconformers. Empty if the variable moves nothing there.
std::vector<double> NumDer(const Molecule& record, int molecule, const MinVar& var, double accuracy);

/// Of each of the context's rotational constants, in MHz.
std::vector<double> MinMwDer(const MinContext& ctx, const MinVar& var, double accuracy);

}  // namespace gado
