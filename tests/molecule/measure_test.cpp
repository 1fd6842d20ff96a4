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
    mol.atoms.push_back({.sym = {}, .mass = masses.empty() ? 1 : masses[mol.atoms.size()], .r = point});
  }
  return mol;
}

TEST(Measure, TorsionIsPositiveClockwiseAndZeroWithoutAPlane) {
  const std::pair<Vec3, double> cases[] = {{{1, 0, 1}, 90}, {{1, 0, -1}, -90}, {{1, -1, 0}, 180},
                                           {{1, 1, 0}, 0},  {{3, 0, 0}, 0},    {{1, -1, -1e-16}, 180}};
  for (const auto& [end, degrees] : cases) {
    const Molecule mol = AtPoints({{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, end});
    EXPECT_NEAR(GeomTorsion(0, 1, 2, 3, mol) * kDegreesPerRadian, degrees, 1e-12);
    EXPECT_NEAR(GeomTorsion(3, 2, 1, 0, mol) * kDegreesPerRadian, degrees, 1e-12);
  }
}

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
  EXPECT_NEAR(GeomAngle(0, 1, 2, mol), kPi, 1e-14);
  EXPECT_EQ(GeomAngle(1, 1, 2, mol), 0);
  EXPECT_EQ(GeomTorsion(3, 0, 1, 2, mol), 0);
  EXPECT_EQ(GeomOopAngle(3, 0, 1, 2, mol), 0);
}

TEST(Inertia, ThreeMassesGiveTheClosedForm) {
  Molecule mol = AtPoints({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {1, 2, 3});
  const double sum = 41.0 / 6, split = std::sqrt(1105.0 / 36);
  EXPECT_THAT(MolInertia(mol.atoms, true),
              ElementsAre(DoubleNear(2 * 505376 / (sum - split), 1e-7),
                          DoubleNear(2 * 505376 / (sum + split), 1e-7), DoubleNear(505376 / sum, 1e-7)));
  double aboutA = 0;
  for (const Atom& atom : mol.atoms) {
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
      for (int axis = 0; axis < 3; ++axis) atom.r[axis] = std::round(atom.r[axis] * 1e5) / 1e5;
    }
    EXPECT_THAT(MolInertia(mol.atoms, true), ElementsAre(0, DoubleNear(B, 0.2), DoubleNear(B, 0.2)));
    EXPECT_NEAR(std::abs(mol.atoms[1].r.z), 1.16, 1e-4);
  }
}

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

// Equilibrium structures and equilibrium constants (cm^-1) as the spectroscopic literature gives them.
TEST(Inertia, RealMoleculesHaveTheirPublishedConstants) {
  const struct {
    const char* zmatrix;
    std::array<double, 3> wavenumbers;
    double tolerance;  // relative
  } cases[] = {
      {"C\nO 1 1.128323", {0, 1.93128087, 1.93128087}, 2e-5},
      {"H\nCl 1 1.274552", {0, 10.593416, 10.593416}, 2e-5},
      {"D\nCl 1 1.274581", {0, 5.448794, 5.448794}, 2e-5},
      {"C\nO 1 1.1600\nO 1 1.1600 2 180.0", {0, 0.39163, 0.39163}, 1e-4},
      {"S\nO 1 1.4308\nO 1 1.4308 2 119.31667",
       {60502.69 / 29979.2458, 10359.234 / 29979.2458, 8845.82 / 29979.2458},
       2e-4},
  };
  for (const auto& [zmatrix, wavenumbers, tolerance] : cases) {
    Molecule mol = ZMatrixMolecule(zmatrix);
    const std::array<double, 3> constants = MolInertia(mol.atoms);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(constants[axis] / 29979.2458, wavenumbers[axis], tolerance * wavenumbers[axis]) << zmatrix;
    }
  }
}

}  // namespace
}  // namespace gado
