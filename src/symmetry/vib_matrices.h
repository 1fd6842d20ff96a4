#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"
#include "numeric/matrix.h"

namespace gado {

/// The part of the vibrational problem that belongs to one symmetry species.
struct VibBlock {
  IrrepCode speciesCode = 0;
  int first = 0;         // the position of its first symmetry coordinate
  int nTotal = 0;        // its symmetry coordinates per component, redundant ones included
  int nIndependent = 0;  // its vibrations

  /// How many components the two matrices span. One stands for all of them, except in the E of C3 and C4:
  /// no plane or twofold axis keeps those apart, and they are coupled.
  int components = 1;
  Matrix gMatrix, fMatrix;
};

/// The matrices count from 0. F is in mdyn, Angstrom and radians, and G is scaled so that the eigenvalues
/// of G F are the squares of the wavenumbers in 1000/cm.
struct VibProblem {
  Matrix transform;  // orthogonal, from the internal coordinates to the symmetry coordinates
  std::vector<VibBlock> blocks;
};

/// Sets up G and F of every species from the geometry, the internal and symmetry coordinates and the
/// Cartesian force field. Whatever is missing or does not fit is fatal.
VibProblem VibBuildMatrices(Report& report, const Settings& settings, Molecule& mol);

/// Fatal if a result of the vibrational problem has overflowed.
void VibRequireFinite(const Matrix& matrix);

}  // namespace gado
