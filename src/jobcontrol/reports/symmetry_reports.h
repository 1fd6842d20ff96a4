#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// PRINT=SYMMETRY: searches the point group anew and lists its elements.
void PrintSymmetry(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=SYMCOORDS: label, norm and coefficients of each symmetry coordinate.
void PrintSymCoords(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=MATRIXF2C: the lower triangle of the quadratic force field in blocks of columns.
void PrintMatrixF2c(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=SHRINKF2C: the same triangle as one stream of numbers.
void PrintShrinkF2c(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=F3CGAUSS: the cubic force field, a triangle for each value of the first index.
void PrintF3cGauss(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
