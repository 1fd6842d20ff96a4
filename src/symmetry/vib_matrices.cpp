/*
 * Sets up the G and F matrices of the vibrational problem. VibBuildMatrices first makes sure that
 * the symmetry coordinates exist and match the internal ones in number, then lays out a block for
 * each species. G comes from the B-matrix and the masses, F from the Cartesian force constants and
 * the pseudo-inverse of B; both are turned into symmetry coordinates, where the diagonal part of
 * each species is cut out. The blocks hold positions in mol.symCoords, so its order must not
 * change between the layout and the cutting. Missing or unfitting input ends in FatalError.
 */
#include "symmetry/vib_matrices.h"

#include <algorithm>

#include "base/count.h"
#include "base/fatal_error.h"
#include "molecule/placement.h"
#include "numeric/svd.h"
#include "symmetry/b_matrix.h"
#include "symmetry/irreps.h"
#include "symmetry/point_group_search.h"
#include "symmetry/projection.h"
#include "symmetry/representation.h"

namespace gado {
namespace {

/// The square of the wavenumber, in 1000/cm, of one atomic mass unit on a spring of 1 mdyn/Angstrom.
constexpr double kKineticFactor = 1.697265619231972;

/// One Hartree/bohr^2 in mdyn/Angstrom.
constexpr double kForceConstantFactor = 15.56895026520927;

void Trace(Report& report, const Settings& settings, const char* title, const Matrix& matrix) {
  if (settings.debug <= 0) return;
  report.OutPrint("%s", title);
  PrnMatrix(report, matrix);
}

// SymCoords is called only for an empty list; symmetry coordinates that are already there are kept
// as they are. The count is compared in both cases, because NormalizedRows makes a square matrix
// with a row for each symmetry coordinate and a column for each internal one.
void RequireCoordinates(Report& report, const Settings& settings, Molecule& mol) {
  if (mol.vibCoords.empty()) FatalError("  The internal coordinates have not been found.");
  if (mol.symCoords.empty()) {
    report.OutPrint(" Symmetry coordinates have not been found.\n");
    report.OutPrint("   Trying to construct symmetry coordinates automatically.\n");
    SymCoords(report, settings, mol);
  }
  if (mol.symCoords.size() != mol.vibCoords.size()) {
    FatalError("  The symmetry coordinates were read for %d internal coordinates, but there are %d.",
               Count(mol.symCoords), Count(mol.vibCoords));
  }
}

/// Finds the symmetry coordinates of a species; the matrices are still to come.
VibBlock LayOutBlock(const Molecule& mol, const VibSpecies& species) {
  // Only the first position and the number are taken, so the coordinates of a species must stand
  // together in mol.symCoords. Six coordinates of a twofold degenerate species give nTotal = 3;
  // its matrices then have three rows, or all six where components is 2.
  const auto first = std::ranges::find(mol.symCoords, species.code, &SymCoord::code);
  const auto count = std::ranges::count(mol.symCoords, species.code, &SymCoord::code);
  const int degeneracy = IrrepDegeneracy(species.code);
  VibBlock block;
  block.speciesCode = species.code;
  block.first = static_cast<int>(first - mol.symCoords.begin());
  block.nTotal = static_cast<int>(count) / degeneracy;
  block.nIndependent = species.count;
  if (block.nTotal < block.nIndependent) {
    FatalError("  Insufficient number of coordinates of type %s \n", SymIrrepName(species.code).c_str());
  }
  // The coupling is antisymmetric, so a single pair has none.
  if (GroupOf(*mol.symmetry).complexPair && block.nTotal > 1) block.components = degeneracy;
  return block;
}

// G is B times the inverse masses times the transposed B. The transposed B has three rows for each
// atom, so rows 3, 4 and 5 are divided by the mass of atoms[1]. The factor brings G to the scale
// that makes the eigenvalues squared wavenumbers.
Matrix KineticMatrix(const Matrix& b, const std::vector<Atom>& atoms) {
  Matrix weighted = transpose(b);
  for (int c = 0; c < weighted.rows(); ++c) {
    const double mass = atoms[c / 3].mass;
    if (mass <= 0) FatalError("  An atom without mass cannot vibrate.");
    for (double& value : weighted.row(c)) value *= kKineticFactor / mass;
  }
  return b * weighted;
}

/// `a` is the pseudo-inverse of B.
Matrix InternalForceField(const Matrix& a, const Matrix& cartFc2) {
  if (cartFc2.empty()) {
    FatalError("  The matrix of force constants in cartesian coordinates has not been found.");
  }
  if (cartFc2.rows() != a.rows()) {
    FatalError("  The force field is one of %d atoms, but the geometry has %d.", cartFc2.rows() / 3,
               a.rows() / 3);
  }
  // The pseudo-inverse has a row for each Cartesian coordinate, which is why its row count had to
  // equal that of cartFc2. The product carries the force constants over to the internal
  // coordinates.
  Matrix f = transpose(a) * cartFc2 * a;
  for (double& value : f.values()) value *= kForceConstantFactor;
  return f;
}

Matrix NormalizedRows(const std::vector<SymCoord>& coords) {
  Matrix rows(0, Count(coords) - 1, 0, Count(coords) - 1);
  for (int i = 0; i < Count(coords); ++i) add_scaled(rows.row(i), coords[i].norm, coords[i].coefs);
  return rows;
}

Matrix DiagonalBlock(const Matrix& whole, int first, int size) {
  Matrix block(0, size - 1, 0, size - 1);
  for (int i = 0; i < size; ++i) {
    // Elements between this block and the rest of the matrix are left out, as coordinates of
    // different species do not couple.
    std::ranges::copy(whole.row(first + i).subspan(first, size), block.row(i).begin());
  }
  VibRequireFinite(block);
  return block;
}

void PrintBlock(Report& report, const VibBlock& block) {
  report.Rule(45);
  report.OutPrint("  Block: %s \n", SymIrrepName(block.speciesCode).c_str());
  report.OutPrint("  Independent coordinates:     %4d\n", block.nIndependent);
  report.OutPrint("  Total number of coordinates: %4d\n", block.nTotal);
  report.OutPrint("  G-matrix:\n");
  PrnMatrix(report, block.gMatrix);
  report.OutPrint("  F-matrix:\n");
  PrnMatrix(report, block.fMatrix);
  report.Rule(45);
}

struct KineticAndForce {
  Matrix g, f;
};

KineticAndForce InInternalCoordinates(Report& report, const Settings& settings, const Molecule& mol) {
  // B and the masses must come from the same list of atoms, since KineticMatrix finds a mass by
  // the position of the coordinate.
  const std::vector<Atom> atoms = RealAtoms(mol);
  const Matrix b = Bvib(atoms, CoordsOverRealAtoms(mol));
  Trace(report, settings, "B-matrix:\n", b);
  const Matrix g = KineticMatrix(b, atoms);
  Trace(report, settings, "G-matrix in internal coordinates:\n", g);
  const Matrix a = svdinv(b);
  Trace(report, settings, "A-matrix:\n", a);
  Trace(report, settings, "B*A-matrix:\n", b * a);
  const Matrix f = InternalForceField(a, mol.cartFc2);
  Trace(report, settings, "Fi-matrix:\n", f);
  return {g, f};
}

}  // namespace

VibProblem VibBuildMatrices(Report& report, const Settings& settings, Molecule& mol) {
  // This has to come first: it may fill mol.symCoords, from which the transform and the blocks are
  // made.
  RequireCoordinates(report, settings, mol);
  MolSpesr(report, mol);
  const std::vector<VibSpecies> gvib = SymGvib(report, settings, mol);
  PrintGvib(report, gvib);
  if (gvib.empty()) FatalError("Catastrophe in Vib");

  VibProblem problem{NormalizedRows(mol.symCoords), {}};
  for (const VibSpecies& species : gvib) problem.blocks.push_back(LayOutBlock(mol, species));

  const KineticAndForce internal = InInternalCoordinates(report, settings, mol);
  const Matrix& u = problem.transform;
  const Matrix g = u * internal.g * transpose(u), f = u * internal.f * transpose(u);
  Trace(report, settings, "G-matrix in symmetry coordinates:\n", g);
  Trace(report, settings, "F-matrix in symmetry coordinates:\n", f);

  for (VibBlock& block : problem.blocks) {
    block.gMatrix = DiagonalBlock(g, block.first, block.components * block.nTotal);
    block.fMatrix = DiagonalBlock(f, block.first, block.components * block.nTotal);
    if (settings.debug > 0) PrintBlock(report, block);
  }
  return problem;
}

void VibRequireFinite(const Matrix& matrix) {
  if (!all_finite(matrix.values())) FatalError("  The force constants or the masses are out of range.");
}

}  // namespace gado
