#pragma once

#include <array>
#include <vector>

#include "base/report.h"
#include "molecule/molecule.h"

namespace gado {

/// A distance or an angle with the atoms that GeomValue takes for it.
struct GeomItem {
  CoordType type = CoordType::Stretch;
  std::array<int, 4> atoms = {-1, -1, -1, -1};
  double value = 0;
};

/// Brings the coordinates up to date and lists all bonds, then their angles, their torsions, and the
/// out-of-plane angles of terminal atoms up to 10 degrees. Two atoms, dummies too, are bonded within 1.15
/// times the sum of their covalent radii. Empty without coordinates or bonds.
std::vector<GeomItem> GeomPrn(Report& report, Molecule& mol);

}  // namespace gado
