#pragma once

#include <span>
#include <vector>

#include "base/report.h"
#include "molecule/geometry_list.h"
#include "molecule/molecule.h"

// The standard deviation of a quantity q that follows from the z-matrix: the root of the sum, over the
// refinement groups g, of (sigma_g dq/dg)^2. A group has the sigma of its first parameter, and groups count
// as uncorrelated. The molecule is left as it is, outdated coordinates included.

namespace gado {

/// Of each of these distances and angles, in Angstrom and radians. Their values are not read.
std::vector<double> DepSigma(Report& report, const Molecule& mol, std::span<const GeomItem> quantities);

/// Of each atom's coordinates in the frame of the principal axes, in Angstrom.
std::vector<Vec3> DepSigmaOfXyz(Report& report, const Molecule& mol);

}  // namespace gado
