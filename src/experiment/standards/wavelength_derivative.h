#pragma once

#include <vector>

#include "base/settings.h"
#include "diffraction/curves.h"
#include "numeric/matrix.h"

// How a standard's scattering at a fixed place on the plate changes with the wavelength, per Angstrom. The
// place keeps s times lambda, so the change comes both from the voltage and from s.

namespace gado {

/// A standard's scattering over its s grid (rows) and a range of wavelengths (columns), both from 0.
struct LamTables {
  std::vector<double> LamGrid, LamNodes;
  Matrix IatLamTable;
  std::vector<Matrix> GfLamTable;  // for each GfTerm
};

/// The tables for wavelengths from `from` to `to`, on the regular grid joined with the points of all curves.
LamTables MakeLamTables(const Settings& settings, const IntTable& table, StandardGas gas, double from,
                        double to);

/// The derivative of what one of the tables holds, from its bilinear interpolation. Beyond the edges the
/// last cell goes on.
double GfIatLamDer(const LamTables& tables, const Matrix& values, double s, double lambda);

/// The derivatives at each point of a curve.
struct LamDerivatives {
  std::vector<double> smsOverS, Iat;
};

/// `tables` are those of the curve's standard, and its `sMth` is up to date.
LamDerivatives StdSmsLamDer(const LamTables& tables, const IntCurve& curve);

}  // namespace gado
