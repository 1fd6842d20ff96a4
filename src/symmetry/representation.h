#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// The column of the group's character table for each of AllElements. Fatal for a group without a table,
/// and for elements that made up no group.
std::vector<int> SymAssignCharColumns(const MolSymmetry& symmetry);

/// The vibrations of one symmetry species. The components of a degenerate one count once.
struct VibSpecies {
  IrrepCode code = 0;
  int count = 0;
};

/// Reduces the representation of the 3N - 6 vibrations; species that have none are left out. An atom or a
/// linear molecule gives no species at all.
std::vector<VibSpecies> SymGvib(Report& report, const Settings& settings, Molecule& mol);

/// The line "Gvib = 2*[A1] + 2*[E]".
void PrintGvib(Report& report, const std::vector<VibSpecies>& gvib);

}  // namespace gado
