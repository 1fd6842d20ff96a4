/*
 * Checks the vibrational analysis by planting known springs in a molecule and comparing the
 * printed wavenumbers with an independent result. PlantSprings turns constants of internal
 * coordinates into a Cartesian force field, Solve runs VibDirect and returns its report, and
 * Wavenumbers reads the values back out. The expected values come from the mass-weighted Cartesian
 * field or from closed formulas. Geometry and internal coordinates must be final before the
 * springs are planted, since the field holds only for them.
 */
#include "symmetry/vibrations.h"

#include <gmock/gmock.h>

#include <cmath>

#include "base/count.h"
#include "molecule/measure.h"
#include "numeric/svd.h"
#include "support/capture.h"
#include "support/program.h"
#include "support/symmetric_molecules.h"
#include "symmetry/b_matrix.h"
#include "symmetry/symmetry_coordinates.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;

// Springs are divided by this when planted and eigenvalues multiplied by it when read: 7
// mdyn/Angstrom is stored as about 0.45.
constexpr double kMdynPerAtomicUnit = 15.56895;

// Atoms count from 0 here but from 1 in the reports, and -1 fills the places that a coordinate
// does not use.
IntCoord Stretch(int a, int b) { return {CoordType::Stretch, 0, {a, b, -1, -1}}; }
IntCoord Bend(int a, int b, int c) { return {CoordType::Bend, 0, {a, b, c, -1}}; }

/// Of a force constant in mdyn/Angstrom over a mass in atomic mass units.
double Wavenumber(double ratio) { return std::copysign(1302.7915 * std::sqrt(std::abs(ratio)), ratio); }

/// The B matrix by central differences.
Matrix NumericalB(Molecule mol) {
  constexpr double kStep = 1e-5;
  Matrix b(0, Count(mol.vibCoords) - 1, 0, 3 * Count(mol.atoms) - 1);
  for (int c = 0; c < b.cols(); ++c) {
    for (const double sign : {1, -1}) {
      // Column c belongs to axis c % 3 of atom c / 3, so column 7 is y of atom 2. The step is
      // taken back below, so that one coordinate at a time is displaced.
      mol.atoms[c / 3].r[c % 3] += sign * kStep;
      for (int i = 0; i < b.rows(); ++i) {
        b(i, c) += sign * GeomValue(mol.vibCoords[i].type, mol.vibCoords[i].atoms, mol) / (2 * kStep);
      }
      mol.atoms[c / 3].r[c % 3] -= sign * kStep;
    }
  }
  return b;
}

/// Puts a spring on each internal coordinate, in mdyn and Angstrom.
void PlantSprings(Molecule& mol, const std::vector<double>& constants) {
  const Matrix b = NumericalB(mol);
  Matrix f(0, b.lastRow(), 0, b.lastRow());
  for (int i = 0; i < b.rows(); ++i) f(i, i) = constants[i] / kMdynPerAtomicUnit;
  // An energy of f/2 times the square of each internal displacement has these second derivatives
  // when the springs are at rest in the present geometry. The numerical B keeps the planted field
  // independent of Bvib, which is under test.
  mol.cartFc2 = transpose(b) * f * b;
}

/// From the mass-weighted Cartesian force field of a minimum, descending.
std::vector<double> CartesianWavenumbers(const Molecule& mol) {
  Matrix f = mol.cartFc2;
  for (int i = 0; i < f.rows(); ++i) {
    for (int j = 0; j < f.cols(); ++j) f(i, j) /= std::sqrt(mol.atoms[i / 3].mass * mol.atoms[j / 3].mass);
  }
  std::vector<double> wavenumbers;
  // Singular values have no sign, so a negative eigenvalue would come out positive here; this is
  // why the field must be that of a minimum.
  for (const double w : svdcmp(f, "test").w) wavenumbers.push_back(Wavenumber(w * kMdynPerAtomicUnit));
  std::ranges::sort(wavenumbers, std::greater());
  // After the sort the last six are the translations and rotations, near 0. A linear molecule
  // would have only five.
  wavenumbers.resize(f.rows() - 6);
  return wavenumbers;
}

/// One row of symmetry coordinates: the pattern from position `first` on, and zeros around it.
std::string Row(const std::string& label, int size, int first, const std::vector<int>& pattern) {
  std::string row = label;
  for (int k = 0; k < size; ++k) {
    row += " " + std::to_string(k >= first && k - first < Count(pattern) ? pattern[k - first] : 0);
  }
  return row + "\n";
}

std::string UnitRows(int size) {
  std::string rows;
  for (int k = 0; k < size; ++k) rows += Row("A", size, k, {1});
  return rows;
}

// The molecule is a copy, and a fatal message is appended to the report, so callers can search one
// string for either outcome. Empty symCoords leave the coordinates already in the molecule, if
// there are any, in use.
std::string Solve(Molecule mol, const std::string& symCoords, int debug = 0) {
  Capture capture;
  Settings settings;
  settings.debug = debug;
  if (!symCoords.empty()) ReadSymCoords(capture.report, settings, mol, capture.dir.Field(symCoords));
  const std::string failure = FatalMessage([&] { VibDirect(capture.report, settings, mol); });
  return capture.Text() + failure;
}

std::vector<double> Wavenumbers(const std::string& report) {
  std::vector<double> values;
  // Every "]=" in the text is taken to stand before a wavenumber, and the values keep the order of
  // the report.
  for (auto at = report.find("]="); at != std::string::npos; at = report.find("]=", at + 1)) {
    values.push_back(std::stod(report.substr(at + 2)));
  }
  return values;
}

/// The printed Li Li^T must be G, which it is only if the forms of all blocks are right and complete.
void ExpectFormsGiveG(const std::string& debugReport, int size) {
  const auto matrix = [&](const char* title) {
    // The inner cut goes to the title and the outer one to the end of its line, so that reading
    // starts with the first row. Too few numbers put the stream in a failed state, which is
    // checked below.
    std::istringstream text(From(From(debugReport, title), "\n"));
    std::vector<double> values(size * size);
    for (double& value : values) text >> value;
    EXPECT_TRUE(text) << title;
    return values;
  };
  EXPECT_THAT(matrix("Gi_test:"), Pointwise(DoubleNear(1e-7), matrix("G-matrix in internal coordinates:")));
}

/// Four different atoms in a twisted chain, with all four kinds of coordinates.
Molecule Chain() {
  Molecule mol;
  AddOrbit(mol, {}, 1, {1.0, 0.9, 0.4});
  AddOrbit(mol, {}, 16, {0.7, 0, 0});
  AddOrbit(mol, {}, 32, {-0.9, 0.1, 0});
  AddOrbit(mol, {}, 19, {-1.3, -0.8, 1.1});
  // With the two added below there are seven coordinates for the 3*4 - 6 = 6 vibrations, so one is
  // redundant.
  mol.vibCoords = {Stretch(0, 1), Stretch(1, 2), Stretch(2, 3), Bend(0, 1, 2), Bend(1, 2, 3)};
  mol.vibCoords.push_back({CoordType::Torsion, 0, {0, 1, 2, 3}});
  mol.vibCoords.push_back({CoordType::OutOfPlane, 0, {0, 3, 1, 2}});
  PlantSprings(mol, {7, 4, 3, 0.8, 1.1, 0.05, 0.1});
  return mol;
}

TEST(Vibrations, BMatrixIsTheDerivativeOfTheMeasurements) {
  const Molecule mol = Chain();
  const Matrix b = Bvib(mol.atoms, mol.vibCoords), differences = NumericalB(mol);
  for (int i = 0; i < b.rows(); ++i) {
    for (int c = 0; c < b.cols(); ++c) EXPECT_NEAR(b(i, c), differences(i, c), 1e-8) << i << " " << c;
  }
}

TEST(Vibrations, WithoutSymmetryAndWithADummyAtom) {
  Molecule mol = Chain();
  std::vector<double> expected = CartesianWavenumbers(mol);
  // The redundant coordinate is printed as a wavenumber of 0, after the six real ones.
  expected.push_back(0);
  // Placed first, the dummy shifts the number of every real atom. The force field was planted
  // before and has no rows for it.
  mol.atoms.insert(mol.atoms.begin(), {{'X'}, kDummyAtom, 0, {}});
  for (IntCoord& coord : mol.vibCoords) {
    // Adds 1 to real atom numbers and leaves the filler -1 alone.
    for (int& atom : coord.atoms) atom += atom >= 0;
  }
  const std::string report = Solve(mol, UnitRows(7), 1);
  EXPECT_THAT(Wavenumbers(report), Pointwise(DoubleNear(0.001), expected));
  ExpectFormsGiveG(report, 7);

  // Number 0 is now the dummy, which the message calls atom 1.
  mol.vibCoords[1].atoms[0] = 0;
  EXPECT_THAT(Solve(mol, UnitRows(7)), HasSubstr("Atom 1 of internal coordinate 2 is not a real atom."));
}

constexpr double kCentre = 12, kLigand = 35, kBond = 1.77;

Molecule Tetrahedron(double stretch, double bend) {
  Molecule mol;
  AddOrbit(mol, {}, kCentre, {});
  for (const Vec3 corner : {Vec3{1, 1, 1}, Vec3{-1, -1, 1}, Vec3{-1, 1, -1}, Vec3{1, -1, -1}}) {
    AddOrbit(mol, {}, kLigand, kBond * unit(corner));
  }
  // The tumbling has to come before PlantSprings, because it moves atoms but would not turn a
  // field already stored.
  Tumble(mol, 5);
  mol.vibCoords = {Stretch(0, 1), Stretch(0, 2), Stretch(0, 3), Stretch(0, 4), Bend(1, 0, 2),
                   Bend(1, 0, 3), Bend(1, 0, 4), Bend(2, 0, 3), Bend(2, 0, 4), Bend(3, 0, 4)};
  std::vector<double> constants(4, stretch);
  // The four stretches stay and six bends are added. The squared bond length turns a constant per
  // squared length into one per squared radian.
  constants.resize(10, bend * kBond * kBond);
  PlantSprings(mol, constants);
  return mol;
}

// The species are out of order, so that sorting them must keep the components of F2 apart.
constexpr const char* kTetrahedralRows = R"(F2z 1 1 -1 -1  0 0 0 0 0 0
F2z 0 0 0 0  1 0 0 0 0 -1
F2y 1 -1 1 -1  0 0 0 0 0 0
F2y 0 0 0 0  0 1 0 0 -1 0
F2x 1 -1 -1 1  0 0 0 0 0 0
F2x 0 0 0 0  0 0 1 -1 0 0
Ea  0 0 0 0  2 -1 -1 -1 -1 2
Eb  0 0 0 0  0 1 -1 -1 1 0
A1  1 1 1 1  0 0 0 0 0 0
A1  0 0 0 0  1 1 1 1 1 1
)";

// The valence force field of XY4: Herzberg, Infrared and Raman Spectra of Polyatomic Molecules, chapter II.
// A negative bending constant makes a saddle point, in a block of one and in a block of two.
TEST(Vibrations, TetrahedronInClosedForm) {
  for (const double bend : {0.33, -0.2}) {
    const double stretch = 3.6, ratio = kLigand / kCentre;
    // The two F2 eigenvalues are known by their sum and product, so they are the roots of a
    // quadratic, sum/2 plus and minus root. With a negative bend the product is negative, root
    // exceeds sum/2, and the second one becomes an imaginary frequency, written as a negative
    // number.
    const double sum = (stretch * (1 + 4 * ratio / 3) + 2 * bend * (1 + 8 * ratio / 3)) / kLigand;
    const double product = 2 * stretch * bend * (1 + 4 * ratio) / (kLigand * kLigand);
    const double root = std::sqrt(sum * sum / 4 - product);
    // Five values stand for nine vibrations, since a degenerate species is printed once: 1 + 2 +
    // 2*3 = 9. The 0 is the second A1 row, because six angles around one centre cannot all grow
    // together. For bend = -0.2 the E value is about -170.6.
    const std::vector<double> expected = {Wavenumber(stretch / kLigand), 0, Wavenumber(3 * bend / kLigand),
                                          Wavenumber(sum / 2 + root), Wavenumber(sum / 2 - root)};

    const std::string report = Solve(Tetrahedron(stretch, bend), kTetrahedralRows, 1);
    EXPECT_THAT(report, HasSubstr("Coordinates have been sorted by symmetry type."));
    EXPECT_THAT(report, HasSubstr(" Gvib = 1*[A1] + 1*[E] + 2*[F2] \n"));
    EXPECT_THAT(Wavenumbers(report), Pointwise(DoubleNear(0.001), expected));
    ExpectFormsGiveG(report, 10);
  }
}

/// Two twisted rings of n atoms below an apex, held together by six sets of n springs.
Molecule Propeller(int n) {
  Molecule mol;
  // AddOrbit appends each turned atom after the last, so k + 1 is the next atom round the ring.
  // The upper ring is 0 to n - 1, the lower one n to 2n - 1, and the apex 2n.
  AddOrbit(mol, {Turn(n)}, 12, {1.2, 0, 0});
  AddOrbit(mol, {Turn(n)}, 19, {1.7, 0.6, -1.1});
  AddOrbit(mol, {}, 31, {0, 0, 1});
  std::vector<double> constants;
  // The coordinates go in set by set, because the rows of the test place the pattern for a set at
  // position set * n.
  for (int set = 0; set < 6; ++set) {
    for (int k = 0; k < n; ++k) {
      const int next = (k + 1) % n;
      const IntCoord sets[] = {Stretch(k, 2 * n), Stretch(n + k, 2 * n), Stretch(k, next),
                               Stretch(k, n + k), Stretch(next, n + k),  Stretch(n + k, n + next)};
      mol.vibCoords.push_back(sets[set]);
      constants.push_back(4 - 0.5 * set);
    }
  }
  PlantSprings(mol, constants);
  return mol;
}

TEST(Vibrations, ComponentsOfAComplexPairAreCoupled) {
  using Patterns = std::vector<std::pair<const char*, std::vector<int>>>;
  const Patterns c3 = {{"A", {1, 1, 1}}, {"Ea", {2, -1, -1}}, {"Eb", {0, 1, -1}}};
  const Patterns c4 = {
      {"A", {1, 1, 1, 1}}, {"B", {1, -1, 1, -1}}, {"Ea", {1, 0, -1, 0}}, {"Eb", {0, 1, 0, -1}}};
  for (const Patterns& patterns : {c3, c4}) {
    // Each list has as many patterns as its ring has atoms, so its length serves as n.
    const int n = Count(patterns);
    std::string rows;
    for (const auto& [label, pattern] : patterns) {
      for (int set = 0; set < 6; ++set) rows += Row(label, 6 * n, set * n, pattern);
    }
    const std::string report = Solve(Propeller(n), rows, 1);
    std::vector<double> found = Wavenumbers(report);
    // The E block prints each pair once, so its values are added a second time to match the
    // Cartesian list. This relies on E being the last block, as the text is taken from its heading
    // to the end.
    for (const double pair : Wavenumbers(From(report, "\n Block: E"))) found.push_back(pair);
    // Redundant coordinates are printed as 0: for n = 3 there are 18 springs but 7 atoms with 15
    // vibrations.
    std::erase(found, 0);
    std::ranges::sort(found, std::greater());
    EXPECT_THAT(found, Pointwise(DoubleNear(0.001), CartesianWavenumbers(Propeller(n))));
    ExpectFormsGiveG(report, 6 * n);
  }
}

TEST(Vibrations, WhatIsMissingOrDoesNotFitEndsTheJob) {
  const std::pair<void (*)(Molecule&), const char*> cases[] = {
      {[](Molecule& mol) { mol.vibCoords.clear(); }, "The internal coordinates have not been found."},
      {[](Molecule& mol) { mol.vibCoords.pop_back(); }, "read for 7 internal coordinates, but there are 6."},
      {[](Molecule& mol) { mol.symCoords[6].code = mol.symCoords[5].code = 0x800; }, "of type A \n"},
      {[](Molecule& mol) { mol.vibCoords[3] = Bend(0, 1, 0); }, "Bvib critical error!"},
      {[](Molecule& mol) { mol.vibCoords[0] = Stretch(1, 1); }, "Bvib critical error!"},
      {[](Molecule& mol) { mol.atoms[0].mass = 0; }, "without mass"},
      {[](Molecule& mol) { mol.cartFc2 = {}; }, "in cartesian coordinates has not been found."},
      {[](Molecule& mol) { mol.cartFc2 = Matrix(0, 8, 0, 8); }, "of 3 atoms, but the geometry has 4."},
      {[](Molecule& mol) { mol.cartFc2(0, 0) = 1e308; }, "out of range"},
      {[](Molecule& mol) {
         for (Atom& atom : mol.atoms) atom.r.y = atom.r.z = 0;
       },
       "Catastrophe in Vib"},
  };
  for (const auto& [spoil, message] : cases) {
    Capture capture;
    Molecule mol = Chain();
    // The rows are read while the molecule is still whole, and Solve is given none, so that
    // VibDirect itself has to notice the fault.
    ASSERT_TRUE(ReadSymCoords(capture.report, {}, mol, capture.dir.Field(UnitRows(7))));
    spoil(mol);
    EXPECT_THAT(Solve(mol, ""), HasSubstr(message));
  }
}

TEST(SymmetryCoordinates, TheAutomaticOnesStopAtTheProjections) {
  Molecule mol = Tetrahedron(1, 1);
  const std::string report = Solve(mol, "", 1);
  EXPECT_THAT(report, HasSubstr("Coord  10: type=2  N1=  4  N2=  1  N3=  5  N4=  0 class=2 \n"));
  // This is the first stretch projected on F2. The six operations that keep the bond add the
  // characters 3 + 2*0 + 3*1 = 6; those of all 24 sum to 0, so each of the other three bonds gets
  // -2.
  EXPECT_THAT(report, HasSubstr(" Ctemp[1]: \n   1: 6.000000 \n   2: -2.000000 \n"));
  EXPECT_THAT(report, testing::EndsWith("\nSymCoords"));

  // Without Bend(3, 0, 4) the list is not closed under the group: an operation takes Bend(1, 0,
  // 2), printed as [2,1,3,0], to the bend that was removed.
  mol.vibCoords.pop_back();
  EXPECT_THAT(Solve(mol, ""), HasSubstr("Can't find symmetrical element for element [2,1,3,0]"));
}

TEST(SymmetryCoordinates, AFaultyFieldLeavesTheStoredOnes) {
  Molecule mol;
  mol.vibCoords = {Stretch(0, 1), Stretch(0, 2)};
  Capture first;
  ASSERT_TRUE(ReadSymCoords(first.report, {}, mol, first.dir.Field("# 5\nE\n1,B -1 A\ns=010 8 B 3\n")));

  const std::pair<const char*, const char*> cases[] = {
      {"A 1 1\nB 1.0 -1\n", "Too few coefficients"},
      {"A 1 1\n1 -1 B\n", "type of symmetry coordinate 2 is unknown."},
      {"A 1 1\nB 1 0\n", "not orthogonal!"},
      {"A 1 1\nB 0 0\n", "not orthogonal!"},
  };
  // The same molecule goes through all cases. The row of zeros in the last one has a product of 0
  // with the first row and is still refused.
  for (const auto& [field, message] : cases) {
    Capture capture;
    EXPECT_FALSE(ReadSymCoords(capture.report, {}, mol, capture.dir.Field(field)));
    EXPECT_THAT(capture.Text(), HasSubstr(message));
  }
  // These values are in the first field and in none of the faulty ones, so the failed reads
  // replaced nothing.
  EXPECT_THAT(mol.symCoords[0].coefs, ElementsAre(8, 8));
  EXPECT_EQ(mol.symCoords[1].code, 0x800);
}

}  // namespace
}  // namespace gado
