/*
 * Reads torsional potentials, either as energy points to be fitted or splined or as named
 * coefficients, and checks the resulting coefficients or curve values. Input is given as complete
 * job text, so unit conversion and the molecule's PotType take part in the result. Rejected fields
 * must leave a message in the job text and the molecule without a potential.
 */
#include "molecule/potential.h"

#include <gmock/gmock.h>

#include "base/format.h"
#include "support/dynamic_job.h"
#include "support/loaded_job.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

std::string Potential(const std::string& type, const std::string& lines) {
  return WithField("POTENTIAL=M," + type, "v", lines);
}

// Matches a coefficient by its value, a second field of zero and its group.
auto Coef(double value, int group) { return FieldsAre(DoubleNear(value, 1e-8), 0, group); }

TEST(Potential, FitRecoversASeriesFromTotalEnergies) {
  // 3 (1 - cos x) / 2 + 12 (1 - cos 3x) / 2 is also 7.5 - 1.5 cos x - 6 cos 3x.
  std::string points = "POTCOEFG=2-5,9-1,4-6\n\n";
  // The offset -79.8 has to disappear in the fit for 7.5 to come back as the constant term. The
  // curve itself is 0 at x = 0, its lowest point: 7.5 - 1.5 - 6.
  for (int degrees = 0; degrees <= 180; degrees += 20) {
    const double x = degrees * kRadiansPerDegree;
    points +=
        Format("%d %.15f\n", degrees, -79.8 + (7.5 - 1.5 * std::cos(x) - 6 * std::cos(3 * x)) / 2625.49963);
  }
  LoadedJob first(MoleculeM("formula=N2\nPotCoefNum=4", "PotEUnits=au") + Potential("PTL1", points));
  // POTCOEFG counts from 1, so 2-5 gives group 5 to the second element, the onefold term, and 4-6
  // gives group 6 to the threefold one. Number 9 exceeds the four coefficients and is ignored with
  // a message.
  EXPECT_THAT(first.job.molecules[0].potCoefs, ElementsAre(Coef(0, 0), Coef(3, 5), Coef(0, 0), Coef(12, 6)));
  EXPECT_THAT(first.Text(), HasSubstr("Incorrect number of potential coef ignored (N=9) \n"));

  LoadedJob second(MoleculeM("formula=N2\nPotCoefNum=4\nPotType=Fur2", "PotEUnits=au") +
                   Potential("PTL1", points));
  EXPECT_THAT(second.job.molecules[0].potCoefs,
              ElementsAre(Coef(7.5, 0), Coef(-1.5, 5), Coef(0, 0), Coef(-6, 6)));
}

TEST(Potential, SplineIsTheNaturalOneThroughThePoints) {
  LoadedJob loaded(MoleculeM("formula=N2\nPotType=Spline", "AngleUnits=radian") +
                   Potential("PTL1", "0 5\n1 4\n2 5\n"));
  // With the lowest energy taken off, the points are 1, 0, 1. Zero curvature at the ends makes it
  // 3 in the middle, and halfway between the first two points the value is 0.5 - 3/16 = 5/16.
  EXPECT_NEAR(PotValue(loaded.job.molecules[0], 0.5), 5.0 / 16, 1e-12);
}

TEST(Potential, CoefficientsAreTakenByTheirNames) {
  LoadedJob loaded(MoleculeM("formula=N2", "PotEUnits=kcal") +
                   Potential("FUNC", "Fourier2\nV3=9.0\nV1=5\nW2=1.0\nV3, 2.0, 1\n"));
  const Molecule& mol = loaded.job.molecules[0];
  // The second V3 line replaces the 9.0, and its 2.0 kcal become 8.368. V1=5, written without a
  // decimal point, and the name W2 leave no coefficient.
  EXPECT_THAT(mol.potCoefs, ElementsAre(Coef(0, 0), Coef(0, 0), Coef(0, 0), Coef(8.368, 1)));
  EXPECT_EQ(mol.PotCoefNum, 4);
  // At 30 degrees the threefold term is 8.368 (1 - cos 90) / 2, half of the coefficient.
  EXPECT_NEAR(PotValue(mol, kPi / 6), 4.184, 1e-12);
}

TEST(Potential, BadFieldsAreReportedAndGiveNone) {
  // Several fields start with a good point, so one bad line must discard what was read before it.
  // Coefficients count from zero, and thus V2147483647 would need one more element than a 32-bit
  // int can count.
  const std::array<std::string, 4> cases[] = {
      {"Fur1", "PTL1", "POTCOEFG=1-1\n", "No energy points were found."},
      {"Fur1", "PTL1", "0 1\nPOTCOEFG\n", "POTENTIAL> Incorrect (ret=4) string: POTCOEFG\n"},
      {"Fur1", "PTL1", "0 1\nPOTCOEFG=3\n", "(ret=9)"},
      {"Fur1", "PTL1", "0 1\n10,2\n", "string: 10,2\n"},
      {"Fur1", "PTL1", "0 nan\n", "string: 0 nan\n"},
      {"Spline", "PTL1", "0 1\n20 2\n20 3\n", "ascending order (20.000000 follows 20.000000)"},
      {"Spline", "PTL1", "0 1\n", "at least two points"},
      {"Spline", "FUNC", "Fourier1\nV1=1.0\n", "needs energy points"},
      {"Fur1", "FUNC", "V1=1.0\n", "No potential function type was found."},
      {"Fur1", "FUNC", "Fourier1\nV0=1.0\n", "No potential function parameters were found."},
      {"Fur1", "FUNC", "Fourier1\nV2147483647=1.0\n", "Incorrect potential curve coeff number"},
  };
  for (const auto& [kind, type, lines, message] : cases) {
    LoadedJob loaded(MoleculeM("formula=N2\nPotType=" + kind) + Potential(type, lines));
    EXPECT_THAT(loaded.Text(), HasSubstr(message));
    EXPECT_FALSE(MolHasPotential(loaded.job.molecules[0])) << lines;
  }
}

}  // namespace
}  // namespace gado
