#pragma once

#include <optional>
#include <vector>

#include "molecule/registry.h"
#include "numeric/matrix.h"

// Reading the atomic intensity and the g-functions of a static record. Atoms and GfTerms count from 0. At
// s = 0 everything is 0. Nothing here changes the molecule, so workers may call it.

namespace gado {

/// The point of an ascending grid that lies within GfTolerance of s.
std::optional<int> FindGridPoint(Values grid, double s);

/// The GfTerm of two real atoms. Fatal if there is none.
int GfPairIndex(const Molecule& mol, int i, int j);

/// Values at a point of the molecule's grid. Any other s is fatal.
double IatGet(const Molecule& mol, double s);
double GfGetAtoms(const Molecule& mol, int i, int j, double s);

/// The g-function of every GED term of a record at a set of points, laid out for the sM(s) kernel. It stays
/// valid while distances and amplitudes change.
struct GfSamples {
  std::vector<std::vector<double>> rows;  // for each GfTerm, a value at each point
  std::vector<int> rowOfTerm;

  Values OfTerm(int term) const { return rows[rowOfTerm[term]]; }
};

/// At points of the molecule's grid; any other s is fatal.
GfSamples GfSampleGrid(const Molecule& mol, Values s);

/// At any s, by the splines through the grid values.
GfSamples GfSampleSpline(const Molecule& mol, Values s);

/// At grid points, the g-function of the pair of elements with the largest sum of atomic numbers in any
/// molecule of the job. It is taken as 1 at s = 0, so that a curve can be divided by it.
std::vector<double> MaxGF(const Molecules& molecules, Values s);

}  // namespace gado
