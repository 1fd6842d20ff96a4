/*
 * Checks how the errors of refined Z-matrix parameters carry over to dependent distances, angles
 * and Cartesian coordinates. Parameters that share a group move together, and different groups add
 * up as independent unless a covariance from a refinement applies. The expected values come from
 * the chain rule or from displaced geometries. Z-matrix texts number atoms from 1 and give angles
 * in degrees, whereas GeomItem counts atoms from 0 and angular errors come back in radians.
 */
#include "refinement/dependent_errors.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "base/constants.h"
#include "molecule/inertia.h"
#include "molecule/parameters.h"
#include "molecule/placement.h"
#include "refinement/group_shift.h"
#include "support/capture.h"
#include "support/molecules.h"

namespace gado {
namespace {

using enum CoordType;

// After the atoms each parameter has its value, its sigma and its group: the bond is in group 1,
// the angle in group 2.
const std::string kWater = "O\nH 1 roh\nH 1 roh 2 ahoh\nroh 0.96 0.002 1\nahoh 104.0 0.5 2";

double SigmaOf(const std::string& zmatrix, CoordType type, std::array<int, 4> atoms) {
  Capture out;
  const GeomItem item = {type, atoms};
  return DepSigma(out.report, ZMatrixMolecule(zmatrix), {&item, 1}).sigmas.front();
}

std::vector<Vec3> XyzErrorsOf(const std::string& zmatrix) {
  Capture out;
  return DepSigmaOfXyz(out.report, ZMatrixMolecule(zmatrix)).sigmas;
}

TEST(DependentErrors, TheBaseOfATriangleFollowsTheChainRule) {
  // r(H...H) = 2 r sin(angle / 2)
  const double half = 52 * kRadiansPerDegree, sigmaAngle = 0.5 * kRadiansPerDegree;
  EXPECT_NEAR(SigmaOf(kWater, Stretch, {1, 2}),
              std::hypot(2 * std::sin(half) * 0.002, 0.96 * std::cos(half) * sigmaAngle), 1e-11);
  EXPECT_NEAR(SigmaOf(kWater, Bend, {1, 0, 2}), sigmaAngle, 1e-11);
  // Without a group the bond is held fixed, so its sigma of 0.002 does not count.
  EXPECT_EQ(SigmaOf("O\nH 1 roh\nH 1 roh 2 104.0\nroh 0.96 0.002", Stretch, {1, 2}), 0);
}

TEST(DependentErrors, AGroupMovesTogetherWithTheSigmaOfItsFirstMember) {
  const std::string chain = "C\nO 1 r1\nS 1 r2 2 180.0\nr1 1.16 0.002 1\nr2 1.56 0.005 ";
  // In one group both bonds stretch by the 0.002 of r1, and the 0.005 of r2 is ignored: 0.002 +
  // 0.002 = 0.004. In two groups they add as squares, to about 0.0054.
  EXPECT_NEAR(SigmaOf(chain + "1", Stretch, {1, 2}), 0.004, 1e-11);
  EXPECT_NEAR(SigmaOf(chain + "2", Stretch, {1, 2}), std::hypot(0.002, 0.005), 1e-11);

  const std::string peroxide =
      "O\nO 1 1.4\nH 1 1.0 2 a1\nH 2 1.0 1 100.0 3 tau\na1 100.0 0.3 1\ntau 110.0 9.0 1";
  // The torsion follows a1, the first of its group, and so takes 0.3 degrees rather than its own
  // 9.
  EXPECT_NEAR(SigmaOf(peroxide, Torsion, {2, 0, 1, 3}), 0.3 * kRadiansPerDegree, 1e-11);
}

/// Water whose refinement found the bond and the angle correlated by rho. The groups stand in reverse order.
Molecule RefinedWater(double rho) {
  Molecule water = ZMatrixMolecule(kWater);
  const double sigmaR = 0.002, sigmaA = 0.5 * kRadiansPerDegree;
  // Row 1 belongs to group 2, the angle, and row 2 to group 1, the bond, so a reader that ignores
  // the list of groups mixes them up. The Z-matrix stored alongside is what the molecule is later
  // compared with.
  GroupCovariance& found = water.covariance.emplace(GroupCovariance{{2, 1}, Matrix(1, 2, 1, 2), water.zm});
  found.covariance(1, 1) = sigmaA * sigmaA;
  found.covariance(2, 2) = sigmaR * sigmaR;
  found.covariance(1, 2) = found.covariance(2, 1) = rho * sigmaA * sigmaR;
  return water;
}

TEST(DependentErrors, TheCovarianceOfARefinementCarriesTheCorrelations) {
  // r(H...H) = 2 r sin(angle / 2); a hydrogen lies r sin(angle / 2) along a and r cos(angle / 2) m(O) / M
  // along b.
  const double rho = -0.6, half = 52 * kRadiansPerDegree, sigmaR = 0.002, sigmaA = 0.5 * kRadiansPerDegree;
  const auto propagated = [&](double dr, double da) {
    return std::sqrt(std::pow(dr * sigmaR, 2) + std::pow(da * sigmaA, 2) +
                     2 * rho * dr * da * sigmaR * sigmaA);
  };
  const Molecule water = RefinedWater(rho);
  Capture out;
  const GeomItem base = {Stretch, {1, 2}};
  const DependentErrors errors = DepSigma(out.report, water, {&base, 1});
  EXPECT_EQ(errors.source, ErrorSource::Covariance);
  EXPECT_NEAR(errors.sigmas[0], propagated(2 * std::sin(half), 0.96 * std::cos(half)), 1e-11);

  const double share = water.atoms[0].mass / (water.atoms[0].mass + 2 * water.atoms[1].mass);
  const XyzErrors xyz = DepSigmaOfXyz(out.report, water);
  EXPECT_EQ(xyz.source, ErrorSource::Covariance);
  // The a axis is z and the b axis is y. The 0.48 is half of 0.96, because the angle enters as its
  // half, and the minus sign makes a negative rho raise this error while it lowers the one along
  // z.
  EXPECT_NEAR(xyz.sigmas[1].y, share * propagated(std::cos(half), -0.48 * std::sin(half)), 1e-11);
  EXPECT_NEAR(xyz.sigmas[1].z, propagated(std::sin(half), 0.48 * std::cos(half)), 1e-11);
}

TEST(DependentErrors, TheCovarianceHoldsOnlyForTheZMatrixThatItWasFoundFor) {
  const GeomItem base = {Stretch, {1, 2}};
  const double uncorrelated = SigmaOf(kWater, Stretch, {1, 2});
  const std::function<void(Molecule&)> changes[] = {
      [](Molecule& mol) { MolAddPrm(mol, PrmType::Bond, 0, 1e-9); },
      [](Molecule& mol) { mol.zm.angles[0].sigma *= 2; },
      [](Molecule& mol) { mol.zm.angles[0].group = 3; },
  };
  Capture out;
  for (const auto& change : changes) {
    Molecule water = RefinedWater(-0.6);
    change(water);
    const DependentErrors errors = DepSigma(out.report, water, {&base, 1});
    EXPECT_EQ(errors.source, ErrorSource::Sigmas);
    // With rho = -0.6 the covariance would give about 0.0041 against 0.0060 without it, so the
    // factor 0.9 tells the two apart. Equality would not do, as one of the changes doubles a
    // sigma.
    EXPECT_GT(errors.sigmas[0], 0.9 * uncorrelated);
  }

  // A group outside the covariance counts with its sigma, as if uncorrelated.
  Molecule partly = RefinedWater(-0.6);
  // Only the bond is left in the covariance and the Z-matrix is still the same, so the angle has
  // to come from its own sigma.
  partly.covariance->groups = {1};
  partly.covariance->covariance = Matrix(1, 1, 1, 1);
  partly.covariance->covariance(1, 1) = 0.002 * 0.002;
  const DependentErrors both = DepSigma(out.report, partly, {&base, 1});
  EXPECT_EQ(both.source, ErrorSource::Both);
  EXPECT_NEAR(both.sigmas[0], uncorrelated, 1e-11);

  EXPECT_EQ(DepSigma(out.report, ZMatrixMolecule("O\nH 1 0.96\nH 1 0.96 2 104.0"), {&base, 1}).source,
            ErrorSource::None);
}

TEST(DependentErrors, AnglesOfAFlatMoleculeKeepTheirErrors) {
  const double sigma = 2 * kRadiansPerDegree;
  // At 0 and 180 degrees the cosine of a torsion is stationary, so an error taken through it would
  // vanish or blow up. The third value lies just beside the jump from -180 to 180.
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
  // The half angle changes by half of 0.5 degrees, hence 0.25, and the bond length turns that into
  // an arc.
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
    // The reference stays valid only until the next emplace_back, so each side is finished within
    // its own pass.
    Molecule& side = sides.emplace_back(ZMatrixMolecule(zmatrix));
    MinAddToGroup(side, 1, PrmType::Dihedral, shift);
    // The atoms must be placed anew from the shifted Z-matrix before their principal axes are
    // found.
    ASSERT_TRUE(TryMolSpesr(side));
    MolInertia(side.atoms, true);
  }
  const std::vector<Vec3> errors = XyzErrorsOf(zmatrix);
  for (int atom = 0; atom < 4; ++atom) {
    for (int axis = 0; axis < 3; ++axis) {
      // The direction of a principal axis is arbitrary and may differ between the two sides, so
      // magnitudes are compared. The central difference per radian times one degree, the sigma of
      // a1, is the expected error.
      const double change = std::abs(sides[0].atoms[atom].r[axis]) - std::abs(sides[1].atoms[atom].r[axis]);
      EXPECT_NEAR(errors[atom][axis], std::abs(change) / (2 * step) * kRadiansPerDegree, 1e-8);
    }
  }
}

TEST(DependentErrors, AxesThatInertiaLeavesFreeDoNotShowAsErrors) {
  const std::string legs =
      "C\nCl 1 r1\nCl 1 r2 2 a1\nCl 1 r2 2 a1 3 120.0\nCl 1 r2 2 a1 3 -120.0\na1 109.4712\n";
  const std::vector<Vec3> breathing = XyzErrorsOf(legs + "r1 1.77 0.003 1\nr2 1.77 0.003 1");
  // All four bonds grow together, so the centre stays put and each outer atom moves 0.003 along
  // its bond. The moments of inertia are equal here, and a turn of the undetermined axes would add
  // to that length.
  for (int atom = 1; atom < 5; ++atom) EXPECT_NEAR(length(breathing[atom]), 0.003, 1e-8);
  for (const Vec3& error : XyzErrorsOf(legs + "r1 1.77 0.003 1\nr2 1.77 0.003 2")) {
    EXPECT_LT(length(error), 0.004);
  }

  const std::vector<Vec3> linear = XyzErrorsOf("C\nO 1 r1\nO 1 r1 2 180.0\nr1 1.16 0.001 1");
  // Both bonds share r1, so the carbon stays at the centre and the oxygen moves along z alone. The
  // axes across the line are free and must contribute nothing to x and y.
  EXPECT_NEAR(length(linear[2] - Vec3{0, 0, 0.001}), 0, 1e-11);
}

}  // namespace
}  // namespace gado
