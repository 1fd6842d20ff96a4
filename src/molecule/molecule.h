#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/elements.h"
#include "molecule/symmetry_records.h"
#include "numeric/matrix.h"
#include "numeric/spline.h"
#include "numeric/vec3.h"

// The molecule as plain data. Atoms, terms and parameters count from 0; lengths are in Angstrom, angles in
// radians, energies in kJ/mol. A refinement group of 0 is fixed; all members of a group above 0 move by the
// same increment.

namespace gado {

/// The group of the parameter that is the non-rigid coordinate of a dynamic molecule.
inline constexpr int kNonRigidGroup = -1;

/// One element group of a formula, such as the Cl4 of CCl4.
struct FormulaEntry {
  AtomSymbol sym;
  int Z = 0;
  int count = 1;
};

struct Atom {
  AtomSymbol sym;
  int Z = 0;        // kDummyAtom for "X"
  double mass = 0;  // atomic mass units
  Vec3 r;
};

/// An atom at the origin with the mass that it has where none is given.
inline Atom DefaultAtom(AtomSymbol symbol) { return {symbol, AtomNumber(symbol), DefaultMass(symbol), {}}; }

/// What can be refined. Reports print the codes.
enum class PrmType {
  Scale = 1,
  Xmol = 2,
  Bond = 3,
  Angle = 4,
  Dihedral = 5,
  Amplitude = 6,
  PotCoeff = 8,
  Ra = 9,
  RedStretch = 10,
  RedBend = 11,
  RedTorsion = 12,
  RedOop = 13,
  Cart = 14,
};

constexpr bool IsAngular(PrmType type) { return type == PrmType::Angle || type == PrmType::Dihedral; }

/// A value of the z-matrix, shared by all lines that name it. A literal value has no name.
struct ZmParam {
  std::string name;
  double value = 0, sigma = 0;
  int group = 0;
  bool operator==(const ZmParam&) const = default;
};

/// One of the three values on a z-matrix line.
struct ZmSlot {
  int atom = -1;                 // the reference atom; none on a Cartesian line
  PrmType type = PrmType::Bond;  // the class of the parameter
  int par = -1;                  // its index in that class; -1 where one of the first three lines has none
  double coef = 1;               // -1 where the name has a leading "-"
  bool operator==(const ZmSlot&) const = default;
};

/// How one atom is placed.
struct ZmLine {
  int atom = 0;
  bool cartesian = false;
  int agn = 0;                  // the subtype of an internal line, -4..4; its sign picks a mirror image
  std::array<ZmSlot, 3> slots;  // in the order of the line: the three pairs, or x, y, z
  bool operator==(const ZmLine&) const = default;
};

struct ZMatrix {
  std::vector<ZmLine> lines;  // in input order; empty without a z-matrix
  std::vector<ZmParam> bonds, angles, dihedrals, carts;

  /// The parameters of one of kZmClasses.
  std::vector<ZmParam>& Params(PrmType type) { return this->*ClassOf(type); }
  const std::vector<ZmParam>& Params(PrmType type) const { return this->*ClassOf(type); }

  bool operator==(const ZMatrix&) const = default;

 private:
  static constexpr std::vector<ZmParam> ZMatrix::*ClassOf(PrmType type) {
    if (type == PrmType::Bond) return &ZMatrix::bonds;
    if (type == PrmType::Angle) return &ZMatrix::angles;
    return type == PrmType::Dihedral ? &ZMatrix::dihedrals : &ZMatrix::carts;
  }
};

/// What a refinement found about the groups that move a record's geometry. It holds for the z-matrix that the
/// refinement left, and no longer once a value, a group or a sigma has changed.
struct GroupCovariance {
  std::vector<int> groups;  // each refined as one variable, wherever its members are
  Matrix covariance;        // in the order of `groups`, from 1; Angstrom and radians
  ZMatrix zm;               // as the refinement left it
};

inline constexpr PrmType kZmClasses[] = {PrmType::Bond, PrmType::Angle, PrmType::Dihedral, PrmType::Cart};

/// The order in which reports list them, and in which the first member of a group is looked for.
inline constexpr PrmType kZmClassesCartFirst[] = {PrmType::Cart, PrmType::Bond, PrmType::Angle,
                                                  PrmType::Dihedral};

inline bool IsZmClass(PrmType type) { return std::ranges::find(kZmClasses, type) != std::end(kZmClasses); }

enum class CoordType { Stretch = 1, Bend = 2, Torsion = 3, OutOfPlane = 4 };

/// An internal coordinate of the vibrational problem or of GEOMPRN.
struct IntCoord {
  CoordType type = CoordType::Stretch;
  int group = 0;
  std::array<int, 4> atoms = {-1, -1, -1, -1};
};

/// One pair of real atoms.
struct GedTerm {
  int i = 0, j = 0;
  double ra = 0;  // distance, less the correction
  double l = 0;   // vibrational amplitude
  double corr = 0;
  double a = 0;        // asymmetry, 1/Angstrom
  int Gr = 0, Gu = 0;  // refinement groups of ra and l
};

/// The g-function of one pair of element kinds over the molecule's s grid.
struct GfTerm {
  AtomSymbol Sym1, Sym2;
  CubicSpline g;  // g.x is the grid and g.y the values on it
};

/// What the molecule's elements scatter at one wavelength.
struct GFunctions {
  std::vector<double> GfS;    // the s grid, ascending, 1/Angstrom; empty until GF
  std::vector<double> GfIat;  // the atomic intensity on it
  std::vector<GfTerm> GfTerms;
  double Step = 0;  // of the regular part of the grid
};

enum class PotKind { Fur1 = 1, Fur2 = 2, Spline = 3 };

struct PotCoef {
  double value = 0, sigma = 0;
  int group = 0;
};

struct EnergyPoint {
  double x = 0, E = 0;
};

/// One of the rotational constants A, B, C, in MHz.
struct RotConstant {
  double calculated = 0;
  double measured = 0;  // 0 when none is given
  double correction = 0;
  double weight = 1;  // 1 / error^2

  /// Without a weight it is shown as huge.
  double Error() const { return weight == 0 ? 1e30 : 1 / std::sqrt(weight); }
};

enum class MolKind { JobMolecule, Standard, NamedPseudoconformer, ExtraPseudoconformer, Isotopomer };
enum class GedModel { Static, Dynamic };

/// A molecule of the job, or one of the records below it: a pseudoconformer or an isotopomer. It holds no
/// pointers, so a copy is a molecule of its own.
struct Molecule {
  std::string name;
  MolKind kind = MolKind::JobMolecule;
  GedModel gedmodel = GedModel::Static;
  std::string formula;
  std::vector<FormulaEntry> formulaItems;
  int nReal = 0;  // the number of atoms in the formula
  int SpinMult = 1;

  double amount = 1, amountSigma = 0;  // mole fraction; of a pseudoconformer, its population
  int varx = 0;                        // refinement group of the mole fraction

  // Geometry. A dynamic molecule has none of its own.
  std::vector<Atom> atoms;  // dummy atoms included; empty until a geometry or a list of terms is read
  bool hasCoords = false;   // a list of terms names the atoms but does not place them
  ZMatrix zm;
  bool coordsOutdated = false;  // a z-matrix parameter has changed since the atoms were placed
  std::optional<GroupCovariance> covariance;
  std::vector<IntCoord> vibCoords, redCoords;

  // Scattering
  std::vector<GedTerm> terms;
  std::vector<int> termIndex;  // the term of atoms i and j at i * Count(atoms) + j; -1 for none
  bool hasDistances = false, hasAmplitudes = false;
  bool distancesOutdated = false;  // the atoms have moved since ra was taken from them
  GFunctions gf;

  // Large-amplitude motion
  std::vector<std::string> psconfs;
  std::vector<Molecule> ps;  // the named pseudoconformers, then the extra ones
  int pcnum = 0;             // how many are asked for; 0 means just the named ones
  int allsing = 1;           // the statistical weight that each pseudoconformer starts with
  int sing = 0;              // that of this pseudoconformer
  int DynRelaxPln = 5;       // coefficients of the polynomials that interpolate between the named ones
  PotKind PotType = PotKind::Fur1;
  int PotCoefNum = 3;
  std::vector<PotCoef> potCoefs;  // empty without a potential
  std::vector<EnergyPoint> energyPoints;
  CubicSpline potSpline;

  // Rotational spectroscopy
  std::array<RotConstant, 3> rot;
  std::vector<std::string> isotopmols;
  std::vector<Molecule> isotopomers;

  // Symmetry and vibrations
  std::optional<MolSymmetry> symmetry;  // of the latest search
  Matrix cartFc2;                       // quadratic force field, symmetric, from 0, Hartree/bohr^2
  CubicForceField cartFc3;
  std::vector<SymCoord> symCoords;  // over vibCoords, species by species
  std::vector<double> thermoFreqs;  // 1/cm
};

inline bool MolIsDummy(const Molecule& mol, int atom) { return mol.atoms[atom].Z == kDummyAtom; }
inline bool MolIsDynamic(const Molecule& mol) { return mol.gedmodel == GedModel::Dynamic; }
inline bool MolHasZMatrix(const Molecule& mol) { return !mol.zm.lines.empty(); }
inline bool MolHasGf(const Molecule& mol) { return !mol.gf.GfS.empty(); }

/// Whether reports show the record's atoms. An extra pseudoconformer only borrows those of the first.
/// Atoms that a geometry has placed, not only those that a list of terms names.
inline bool MolHasPlacedAtoms(const Molecule& mol) { return !mol.atoms.empty() && mol.hasCoords; }

inline bool MolHasOwnAtoms(const Molecule& mol) {
  return !mol.atoms.empty() && mol.kind != MolKind::ExtraPseudoconformer;
}

/// The symbol and the number from 1, such as Cl12.
inline std::string MolAtomLabel(const Molecule& mol, int atom) {
  return mol.atoms[atom].sym.Text() + std::to_string(atom + 1);
}

}  // namespace gado
