#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "molecule/registry.h"

// The atomic intensity and the g-functions of a molecule, from its formula and the electrons' energy:
//
//   Iat(s) = sum over atoms of |f|^2 + 4 S / (a0^2 s^4)
//   g(s)   = 2 |f1| |f2| cos(eta1 - eta2) / Iat(s)
//
// diffraction/g_lookup.h reads them.

namespace gado {

/// In kV, for electrons of a wavelength in Angstrom.
double AcceleratingVoltage(double lambda);

/// Whether IatCalc takes this voltage: above 0 and at most 100 kV.
bool IsUsableVoltage(double U);

/// The points from GFsmin to GFsmax by GFstep. Fatal unless these make a grid of a sensible size.
std::vector<double> RegularGrid(const Settings& settings);

/// Gives the molecule a new s grid, the regular one joined with the points of all curves, and a GfTerm for
/// each pair of kinds in its formula: (1,1), (1,2), ..., (2,2), ..., less the pairs of a single atom with
/// itself. The values are left to IatCalc.
void InitGf(const Settings& settings, const IntTable& table, Molecule& mol);

/// The same with a grid of just these points, which must ascend.
void InitGf(Molecule& mol, std::vector<double> grid);

/// Computes Iat and the g-functions for U kV on `mol.gf.GfS`, which may have been stretched since InitGf.
void IatCalc(Molecule& mol, double U);

/// Fatal if the grid or a g-function has values that cannot be right.
void GfCheck(Report& report, const Molecule& mol);

/// The command GF, for a wavelength in Angstrom. `mol` is a record of `molecules`. When it is the last named
/// pseudoconformer to get its g-functions, the extra ones get theirs too.
void GfCalculate(Report& report, const Settings& settings, const IntTable& table, Molecules& molecules,
                 Molecule& mol, double lambda);

}  // namespace gado
