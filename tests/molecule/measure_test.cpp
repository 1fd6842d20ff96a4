/*
 * Checks angles, torsions and out-of-plane angles on points whose answer is known, then rotational
 * constants against closed forms, printed results and measurements. MolInertia returns the
 * constants in MHz in the order A, B, C. With true as its second argument it also moves the atoms
 * to their principal axes, so the tests go on to read the coordinates it leaves.
 */
#include "molecule/measure.h"

#include <gmock/gmock.h>

#include <cmath>

#include "base/constants.h"
#include "molecule/inertia.h"
#include "support/capture.h"
#include "support/molecules.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

Molecule AtPoints(const std::vector<Vec3>& points, const std::vector<double>& masses = {}) {
  Molecule mol;
  for (const Vec3& point : points) {
    // The size before the push is the index of the point being added, so masses must be empty or
    // as long as points.
    mol.atoms.push_back({.sym = {}, .mass = masses.empty() ? 1 : masses[mol.atoms.size()], .r = point});
  }
  return mol;
}

TEST(Measure, TorsionIsPositiveClockwiseAndZeroWithoutAPlane) {
  // A fourth atom on the axis, as at (3, 0, 0), spans no plane and gives 0. The -1e-16 is rounding
  // noise below the plane, and must give 180 rather than -180.
  const std::pair<Vec3, double> cases[] = {{{1, 0, 1}, 90}, {{1, 0, -1}, -90}, {{1, -1, 0}, 180},
                                           {{1, 1, 0}, 0},  {{3, 0, 0}, 0},    {{1, -1, -1e-16}, 180}};
  for (const auto& [end, degrees] : cases) {
    const Molecule mol = AtPoints({{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, end});
    EXPECT_NEAR(GeomTorsion(0, 1, 2, 3, mol) * kDegreesPerRadian, degrees, 1e-12);
    // Reading the chain backwards keeps the sign.
    EXPECT_NEAR(GeomTorsion(3, 2, 1, 0, mol) * kDegreesPerRadian, degrees, 1e-12);
  }
}

// The third index is the apex, here the origin, and the other two span the plane. The angle is
// that of the line from the apex to the first atom: (1, 0, 1) rises 45 degrees. Swapping the two
// plane atoms turns the normal over and so flips the sign. An atom on the apex gives 0.
TEST(Measure, OutOfPlaneAngleFollowsTheNormal) {
  const std::pair<Vec3, double> cases[] = {
      {{1, 0, 1}, 45}, {{1, 0, -1}, -45}, {{0, 0, 1}, 90}, {{0, 0, 0}, 0}};
  for (const auto& [atom, degrees] : cases) {
    const Molecule mol = AtPoints({atom, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    EXPECT_NEAR(GeomOopAngle(0, 1, 2, 3, mol) * kDegreesPerRadian, degrees, 1e-12);
    EXPECT_NEAR(GeomOopAngle(0, 3, 2, 1, mol) * kDegreesPerRadian, -degrees, 1e-12);
  }
}

TEST(Measure, AStraightChainIsStraightInEveryDirection) {
  const Vec3 direction = unit({0.3, -0.7, 1.1}), start = {5.1, 3.3, -7.7};
  const Molecule mol = AtPoints({start, start + 1.46 * direction, start + 2.62 * direction, {1, 1, 1}});
  // Near a straight angle, acos turns an error of 1e-16 in the cosine into one of about 1e-8, so
  // this tolerance asks for more than a plain acos can give.
  EXPECT_NEAR(GeomAngle(0, 1, 2, mol), kPi, 1e-14);
  EXPECT_EQ(GeomAngle(1, 1, 2, mol), 0);
  EXPECT_EQ(GeomTorsion(3, 0, 1, 2, mol), 0);
  EXPECT_EQ(GeomOopAngle(3, 0, 1, 2, mol), 0);
}

TEST(Inertia, ThreeMassesGiveTheClosedForm) {
  Molecule mol = AtPoints({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {1, 2, 3});
  // About the mass centre (2/3, 1/2) the in-plane moments are 3/2 and 16/3 with a product of 2.
  // Their sum is 41/6, which is also the moment about the normal, and split is sqrt((23/6)^2 + 4 *
  // 2^2). The two in-plane principal moments are (sum -+ split) / 2.
  const double sum = 41.0 / 6, split = std::sqrt(1105.0 / 36);
  EXPECT_THAT(MolInertia(mol.atoms, true),
              ElementsAre(DoubleNear(2 * 505376 / (sum - split), 1e-7),
                          DoubleNear(2 * 505376 / (sum + split), 1e-7), DoubleNear(505376 / sum, 1e-7)));
  double aboutA = 0;
  for (const Atom& atom : mol.atoms) {
    // The normal, the axis of the largest moment, becomes x, and the axis of A becomes z. The
    // moment about A is then the sum of m * y * y.
    EXPECT_NEAR(atom.r.x, 0, 1e-14);
    aboutA += atom.mass * atom.r.y * atom.r.y;
  }
  EXPECT_NEAR(aboutA, (sum - split) / 2, 1e-13);
}

TEST(Inertia, ALinearMoleculeHasNoConstantAInAnyOrientation) {
  const double B = 505376 / (2 * 16 * 1.16 * 1.16);
  for (const Vec3 direction : {Vec3{1, 0, 0}, Vec3{1, 1, 1}, Vec3{0.3, -0.7, 1.1}}) {
    const Vec3 centre = {0.123456, 1, -2}, bond = 1.16 * unit(direction);
    Molecule mol = AtPoints({centre, centre + bond, centre - bond}, {12, 16, 16});
    for (Atom& atom : mol.atoms) {
      // Rounding to five decimals bends the line slightly. The tiny moment left about the axis
      // would give a huge A, where exactly 0 is expected.
      for (int axis = 0; axis < 3; ++axis) atom.r[axis] = std::round(atom.r[axis] * 1e5) / 1e5;
    }
    EXPECT_THAT(MolInertia(mol.atoms, true), ElementsAre(0, DoubleNear(B, 0.2), DoubleNear(B, 0.2)));
    EXPECT_NEAR(std::abs(mol.atoms[1].r.z), 1.16, 1e-4);
  }
}

// A reflection among the axes would turn a dihedral of -170 into 170. The steps of 20 from -170
// miss 0 and 180, where the sign would not show.
TEST(Inertia, PrincipalAxesKeepTheHandOfAMolecule) {
  for (int dihedral = -170; dihedral < 180; dihedral += 20) {
    Molecule mol =
        ZMatrixMolecule("H\nO 1 0.97\nS 2 1.66 1 107.0\nCl 3 2.0 2 98.0 1 " + std::to_string(1.0 * dihedral));
    MolInertia(mol.atoms, true);
    EXPECT_NEAR(GeomTorsion(0, 1, 2, 3, mol) * kDegreesPerRadian, dihedral, 1e-10);
  }
}

TEST(Inertia, AnAtomDoesNotRotateAndNoMassIsFatal) {
  Molecule argon = AtPoints({{0.1, 0.7, 0.3}}, {39.96}), nothing = AtPoints({{}, {1, 0, 0}}, {0, 0});
  EXPECT_THAT(MolInertia(argon.atoms), ElementsAre(0, 0, 0));
  EXPECT_EQ(FatalMessage([&] { MolInertia(nothing.atoms); }), "Incorrect molecular weight");
}

// Optimised geometries with the constants that Gaussian printed for them, in GHz. From the outputs H2O.out
// and HCN_singlet.out of the GoodVibes project, and freq.out (ammonia) and freq_a19031.out (hydrogen
// peroxide) of RMG-Py.
TEST(Inertia, ComputedMoleculesHaveTheConstantsPrintedForThem) {
  // kRotConstantFactor lies 6e-6 below today's 505379.0.
  constexpr double kTolerance = 1e-5;
  const std::pair<const char*, std::array<double, 3>> cases[] = {
      {"O -1.2105954 1.5431453\nH -0.2399072 1.5968864\nH -1.4839593 2.4760954",
       {773.58478, 432.16330, 277.26766}},
      {"C 0.3251712\nN 1.4917285\nH -0.7511705", {0, 43.518053, 43.518053}},
      {"O 0.604051 -0.386909 0.241737\nO -0.591228 0.387814 0.270299\n"
       "H 1.179355 0.176229 -0.286023\nH -1.192177 -0.177135 -0.226013",
       {307.74209, 27.34146, 26.41636}},
      {"N 0.0006141 -0.0009431 0.2795540\nH -0.418471 0.843329 -0.089425\n"
       "H -0.5211490 -0.7834263 -0.0946874\nH 0.9390054 -0.0589597 -0.0954515",
       {300.04751, 300.04751, 188.73668}},
  };
  for (const auto& [field, printed] : cases) {
    Molecule mol = XyzMolecule(field);
    const std::array<double, 3> constants = MolInertia(mol.atoms);
    for (int axis = 0; axis < 3; ++axis) {
      // Dividing by 1000 turns MHz into GHz. The tolerance scales with the constant, so the 0 of
      // linear HCN has to be met exactly.
      EXPECT_NEAR(constants[axis] / 1000, printed[axis], kTolerance * printed[axis]) << field;
    }
  }
}

// The measured ground-state B in MHz, and the two distances that fit all four.
TEST(Inertia, IsotopomersOfCarbonylSulfideHaveTheirMeasuredConstants) {
  // B goes with the inverse square of the length, 2.72 Angstrom, which the rounded distances give to 1e-4.
  constexpr double kTolerance = 2 * 1e-4 / 2.72;
  // A number right after the symbol replaces the atom's default mass, so the isotopomers share one
  // geometry and differ only in mass.
  const std::pair<const char*, double> cases[] = {
      {"C\nO 1 1.1569\nS 1 1.5644 2 180.0", 6081.492},
      {"C\nO 1 1.1569\nS 33.967867 1 1.5644 2 180.0", 5932.834},
      {"C 13.003355\nO 1 1.1569\nS 1 1.5644 2 180.0", 6061.925},
      {"C\nO 17.999160 1 1.1569\nS 1 1.5644 2 180.0", 5704.857},
  };
  for (const auto& [zmatrix, B] : cases) {
    Molecule mol = ZMatrixMolecule(zmatrix);
    EXPECT_THAT(MolInertia(mol.atoms),
                ElementsAre(0, DoubleNear(B, kTolerance * B), DoubleNear(B, kTolerance * B)))
        << zmatrix;
  }
}

}  // namespace
}  // namespace gado
