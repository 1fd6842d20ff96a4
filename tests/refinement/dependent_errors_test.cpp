#include "refinement/dependent_errors.h"

#include <gmock/gmock.h>

#include <cmath>

#include "base/constants.h"
#include "molecule/inertia.h"
#include "molecule/placement.h"
#include "refinement/group_shift.h"
#include "support/capture.h"
#include "support/molecules.h"

namespace gado {
namespace {

using enum CoordType;

const std::string kWater = "O\nH 1 roh\nH 1 roh 2 ahoh\nroh 0.96 0.002 1\nahoh 104.0 0.5 2";

double SigmaOf(const std::string& zmatrix, CoordType type, std::array<int, 4> atoms) {
  Capture out;
  const GeomItem item = {type, atoms};
  return DepSigma(out.report, ZMatrixMolecule(zmatrix), {&item, 1}).front();
}

std::vector<Vec3> XyzErrorsOf(const std::string& zmatrix) {
  Capture out;
  return DepSigmaOfXyz(out.report, ZMatrixMolecule(zmatrix));
}

TEST(DependentErrors, TheBaseOfATriangleFollowsTheChainRule) {
  // r(H...H) = 2 r sin(angle / 2)
  const double half = 52 * kRadiansPerDegree, sigmaAngle = 0.5 * kRadiansPerDegree;
  EXPECT_NEAR(SigmaOf(kWater, Stretch, {1, 2}),
              std::hypot(2 * std::sin(half) * 0.002, 0.96 * std::cos(half) * sigmaAngle), 1e-11);
  EXPECT_NEAR(SigmaOf(kWater, Bend, {1, 0, 2}), sigmaAngle, 1e-11);
  EXPECT_EQ(SigmaOf("O\nH 1 roh\nH 1 roh 2 104.0\nroh 0.96 0.002", Stretch, {1, 2}), 0);
}

TEST(DependentErrors, AGroupMovesTogetherWithTheSigmaOfItsFirstMember) {
  const std::string chain = "C\nO 1 r1\nS 1 r2 2 180.0\nr1 1.16 0.002 1\nr2 1.56 0.005 ";
  EXPECT_NEAR(SigmaOf(chain + "1", Stretch, {1, 2}), 0.004, 1e-11);
  EXPECT_NEAR(SigmaOf(chain + "2", Stretch, {1, 2}), std::hypot(0.002, 0.005), 1e-11);

  const std::string peroxide =
      "O\nO 1 1.4\nH 1 1.0 2 a1\nH 2 1.0 1 100.0 3 tau\na1 100.0 0.3 1\ntau 110.0 9.0 1";
  EXPECT_NEAR(SigmaOf(peroxide, Torsion, {2, 0, 1, 3}), 0.3 * kRadiansPerDegree, 1e-11);
}

TEST(DependentErrors, AnglesOfAFlatMoleculeKeepTheirErrors) {
  const double sigma = 2 * kRadiansPerDegree;
  for (const char* tau : {"180.0", "0.0", "-179.9999"}) {
    const std::string chain =
        "N\nN 1 1.25\nH 1 1.0 2 107.0\nH 2 1.0 1 107.0 3 tau\ntau " + std::string(tau) + " 2.0 1";
    EXPECT_NEAR(SigmaOf(chain, Torsion, {2, 0, 1, 3}), sigma, 1e-10) << tau;
  }
  // sin(out-of-plane angle) = sin(122 degrees) sin(tau)
  const std::string formaldehyde = "C\nO 1 1.2\nH 1 1.1 2 122.0\nH 1 1.1 2 122.0 3 tau\ntau 180.0 2.0 1";
  EXPECT_NEAR(SigmaOf(formaldehyde, OutOfPlane, {3, 1, 0, 2}), sigma * std::sin(122 * kRadiansPerDegree),
              1e-10);
}

TEST(DependentErrors, CoordinatesOfWaterFollowTheChainRule) {
  // A hydrogen lies r sin(angle / 2) along a, and r cos(angle / 2) m(O) / M along b.
  const Molecule water = ZMatrixMolecule(kWater);
  const double share = water.atoms[0].mass / (water.atoms[0].mass + 2 * water.atoms[1].mass);
  const double half = 52 * kRadiansPerDegree, arc = 0.96 * 0.25 * kRadiansPerDegree;
  const Vec3 error = XyzErrorsOf(kWater)[1];
  EXPECT_NEAR(error.x, 0, 1e-11);
  EXPECT_NEAR(error.y, share * std::hypot(0.002 * std::cos(half), arc * std::sin(half)), 1e-11);
  EXPECT_NEAR(error.z, std::hypot(0.002 * std::sin(half), arc * std::cos(half)), 1e-11);
}

TEST(DependentErrors, CoordinatesOfAnAsymmetricTopAgreeWithAxesFoundAnew) {
  const std::string zmatrix =
      "H\nO 1 0.97\nS 2 1.66 1 107.0\nCl 3 2.0 2 a1 1 tau\na1 98.0 1.0 1\ntau 80.0 5.0 1";
  const double step = 1e-4;
  std::vector<Molecule> sides;
  for (const double shift : {step, -step}) {
    Molecule& side = sides.emplace_back(ZMatrixMolecule(zmatrix));
    MinAddToGroup(side, 1, PrmType::Dihedral, shift);
    ASSERT_TRUE(TryMolSpesr(side));
    MolInertia(side.atoms, true);
  }
  const std::vector<Vec3> errors = XyzErrorsOf(zmatrix);
  for (int atom = 0; atom < 4; ++atom) {
    for (int axis = 0; axis < 3; ++axis) {
      const double change = std::abs(sides[0].atoms[atom].r[axis]) - std::abs(sides[1].atoms[atom].r[axis]);
      EXPECT_NEAR(errors[atom][axis], std::abs(change) / (2 * step) * kRadiansPerDegree, 1e-8);
    }
  }
}

TEST(DependentErrors, AxesThatInertiaLeavesFreeDoNotShowAsErrors) {
  const std::string legs =
      "C\nCl 1 r1\nCl 1 r2 2 a1\nCl 1 r2 2 a1 3 120.0\nCl 1 r2 2 a1 3 -120.0\na1 109.4712\n";
  const std::vector<Vec3> breathing = XyzErrorsOf(legs + "r1 1.77 0.003 1\nr2 1.77 0.003 1");
  for (int atom = 1; atom < 5; ++atom) EXPECT_NEAR(length(breathing[atom]), 0.003, 1e-8);
  for (const Vec3& error : XyzErrorsOf(legs + "r1 1.77 0.003 1\nr2 1.77 0.003 2")) {
    EXPECT_LT(length(error), 0.004);
  }

  const std::vector<Vec3> linear = XyzErrorsOf("C\nO 1 r1\nO 1 r1 2 180.0\nr1 1.16 0.001 1");
  EXPECT_NEAR(length(linear[2] - Vec3{0, 0, 0.001}), 0, 1e-11);
}

}  // namespace
}  // namespace gado
