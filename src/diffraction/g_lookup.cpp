/*
 * Reads the g-functions and atomic intensities stored in a molecule. Single values and
 * GfSampleGrid accept only an s that lies on the grid within GfTolerance and are fatal otherwise,
 * while GfSampleSpline interpolates. All three ways of reading g give 0 at s = 0 without needing a
 * grid point there; MaxGF gives 1 instead. The g-functions must have been calculated first.
 */
#include "diffraction/g_lookup.h"

#include <algorithm>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/settings.h"

namespace gado {
namespace {

// Tries both orders, because a term is stored for only one of them.
bool Joins(const GfTerm& term, AtomSymbol a, AtomSymbol b) {
  return (term.Sym1 == a && term.Sym2 == b) || (term.Sym1 == b && term.Sym2 == a);
}

/// The grid point of s for a lookup on behalf of two atoms.
int PointForAtoms(const Molecule& mol, int i, int j, double s) {
  if (const std::optional<int> point = FindGridPoint(mol.gf.GfS, s)) return *point;
  FatalError("GF>%s> Not found valid G-function (%d-%d atoms) for s=%f \n", mol.name.c_str(), i + 1, j + 1,
             s);
}

// Many pairs of atoms share one g-function, so each term of the molecule gets the index of a row
// instead of a copy.
std::vector<int> RowsOfTerms(const Molecule& mol) {
  std::vector<int> rows;
  rows.reserve(mol.terms.size());
  for (const GedTerm& term : mol.terms) rows.push_back(GfPairIndex(mol, term.i, term.j));
  return rows;
}

/// Two atoms of a static record.
struct AtomPair {
  const Molecule* mol;
  int i, j;
};

// The first pair found will do, since the g-function depends on the symbols alone. Fatal when the
// formula has a pair that the atoms do not show.
AtomPair AtomsOfTerm(const Molecule& mol, const GfTerm& term) {
  for (int i = 0; i < Count(mol.atoms); ++i) {
    for (int j = i + 1; j < Count(mol.atoms); ++j) {
      if (MolIsDummy(mol, i) || MolIsDummy(mol, j)) continue;
      if (Joins(term, mol.atoms[i].sym, mol.atoms[j].sym)) return {&mol, i, j};
    }
  }
  FatalError("Atoms for max.gf not found.");
}

AtomPair HeaviestPair(const Molecules& molecules) {
  const Molecule* owner = nullptr;
  const GfTerm* heaviest = nullptr;
  int highest = 0;
  for (const Molecule& mol : molecules) {
    const Molecule& record = MolFirstStatic(mol);
    for (const GfTerm& term : record.gf.GfTerms) {
      const int score = AtomNumber(term.Sym1) + AtomNumber(term.Sym2);
      // Scores are sums of atomic numbers: C-Cl has 6 + 17 = 23 and Cl-Cl 34, so Cl-Cl wins. On a
      // tie the earlier term stays.
      if (heaviest && score <= highest) continue;
      owner = &record;
      heaviest = &term;
      highest = score;
    }
  }
  if (!heaviest) FatalError("Max. gf not found.");
  return AtomsOfTerm(*owner, *heaviest);
}

}  // namespace

// Needs an ascending grid. The binary search finds the first point not more than GfTolerance below
// s, and the test after it makes sure that this point is not too far above. Should two points
// qualify, the lower one is returned.
std::optional<int> FindGridPoint(Values grid, double s) {
  const auto point = std::ranges::partition_point(grid, [s](double x) { return s - x > GfTolerance; });
  if (point != grid.end() && *point - s <= GfTolerance) return static_cast<int>(point - grid.begin());
  return std::nullopt;
}

// Searches from the back, so the last term wins if several join the same symbols.
int GfPairIndex(const Molecule& mol, int i, int j) {
  if (mol.gf.GfTerms.empty()) FatalError("GF>%s> The g-functions are not calculated.", mol.name.c_str());
  const AtomSymbol a = mol.atoms[i].sym, b = mol.atoms[j].sym;
  for (int t = Count(mol.gf.GfTerms) - 1; t >= 0; --t) {
    if (Joins(mol.gf.GfTerms[t], a, b)) return t;
  }
  FatalError("GF>%s> No g-function for the atoms %s%d and %s%d: the formula %s has no such pair.",
             mol.name.c_str(), a.Text().c_str(), i + 1, b.Text().c_str(), j + 1, mol.formula.c_str());
}

double IatGet(const Molecule& mol, double s) {
  if (s == 0) return 0;
  if (const std::optional<int> point = FindGridPoint(mol.gf.GfS, s)) return mol.gf.GfIat[*point];
  FatalError("Iat>%s> Not found valid Iat for s=%f \n", mol.name.c_str(), s);
}

double GfGetAtoms(const Molecule& mol, int i, int j, double s) {
  if (s == 0) return 0;
  const int point = PointForAtoms(mol, i, j, s);
  return mol.gf.GfTerms[GfPairIndex(mol, i, j)].g.y[point];
}

GfSamples GfSampleGrid(const Molecule& mol, Values s) {
  if (mol.terms.empty()) return {};
  GfSamples samples;
  samples.rows.assign(mol.gf.GfTerms.size(), std::vector<double>(s.size()));
  for (int p = 0; p < Count(s); ++p) {
    if (s[p] == 0) continue;
    // One search serves all terms, as they share the grid. The first term of the molecule only
    // names two atoms for the error message, hence the early return when there is none.
    const int point = PointForAtoms(mol, mol.terms[0].i, mol.terms[0].j, s[p]);
    for (int t = 0; t < Count(samples.rows); ++t) samples.rows[t][p] = mol.gf.GfTerms[t].g.y[point];
  }
  samples.rowOfTerm = RowsOfTerms(mol);
  return samples;
}

GfSamples GfSampleSpline(const Molecule& mol, Values s) {
  GfSamples samples;
  for (const GfTerm& term : mol.gf.GfTerms) {
    std::vector<double>& row = samples.rows.emplace_back(spline_values(term.g, s));
    // The spline need not pass through exactly 0 there, and this keeps the result in line with
    // GfSampleGrid.
    for (int p = 0; p < Count(s); ++p) {
      if (s[p] == 0) row[p] = 0;
    }
  }
  samples.rowOfTerm = RowsOfTerms(mol);
  return samples;
}

// The pair is chosen once, so all values belong to the same g-function. At s = 0 GfGetAtoms would
// give 0, by which no curve could be divided.
std::vector<double> MaxGF(const Molecules& molecules, Values s) {
  const AtomPair pair = HeaviestPair(molecules);
  std::vector<double> g;
  for (const double x : s) {
    if (x < 0) FatalError("MaxGF> s<0!");
    g.push_back(x == 0 ? 1 : GfGetAtoms(*pair.mol, pair.i, pair.j, x));
  }
  return g;
}

}  // namespace gado
