#pragma once

#include <string>
#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"
#include "symmetry/point_groups.h"

namespace gado {

/// The atoms without the dummy atoms: those that symmetry and vibrations deal with.
std::vector<Atom> RealAtoms(const Molecule& mol);

/// Finds the symmetry elements, the point group and the classes, and stores them in the molecule. Elements
/// that make up no group of the table are reported, and stay without classes under the name C1.
/// A molecule without a geometry is fatal.
const MolSymmetry& SymFindPointGroup(Report& report, const Settings& settings, Molecule& mol);

/// The result of the latest search while the atoms, their masses and SymTol are those that it was made of;
/// otherwise a new search.
const MolSymmetry& KnownSymmetry(Report& report, const Settings& settings, Molecule& mol);

inline const PointGroup& GroupOf(const MolSymmetry& symmetry) { return PointGroups()[symmetry.pointGroup]; }

/// The whole group: the primary elements, then the secondary ones.
std::vector<SymElement> AllElements(const MolSymmetry& symmetry);

/// Such as (P), (C3) or (S4)^(-1).
std::string SymElementName(const SymElement& element);

}  // namespace gado
