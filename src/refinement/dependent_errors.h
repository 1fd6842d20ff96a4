#pragma once

#include <span>
#include <vector>

#include "base/report.h"
#include "molecule/geometry_list.h"
#include "molecule/molecule.h"

// The standard deviation of a quantity q that follows from the z-matrix, from the derivatives dq/dg along
// the refinement groups g. After a refinement, while the z-matrix is as it left it, the variance is
// d^T C d with the covariance C of its groups. Otherwise, and for groups outside that covariance, it is the
// sum of (sigma_g dq/dg)^2, a group having the sigma of its first parameter, as if the groups were
// uncorrelated. The molecule is left as it is, outdated coordinates included.

namespace gado {

/// What the errors were propagated from.
enum class ErrorSource {
  None,        // no group has an error
  Sigmas,      // the sigmas of the groups alone
  Covariance,  // the covariance of the refinement
  Both,        // that covariance, and the sigmas of groups outside it
};

struct DependentErrors {
  std::vector<double> sigmas;
  ErrorSource source = ErrorSource::None;
};

struct XyzErrors {
  std::vector<Vec3> sigmas;
  ErrorSource source = ErrorSource::None;
};

/// Of each of these distances and angles, in Angstrom and radians. Their values are not read.
DependentErrors DepSigma(Report& report, const Molecule& mol, std::span<const GeomItem> quantities);

/// Of each atom's coordinates in the frame of the principal axes, in Angstrom.
XyzErrors DepSigmaOfXyz(Report& report, const Molecule& mol);

}  // namespace gado
