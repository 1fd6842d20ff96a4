/*
 * Checks how the functional, its derivatives and the steps of its variables behave, on models that
 * are the truth behind their own curves. The job texts built here go into a PlantedJob, whose
 * Context returns an evaluated MinContext. The tests then change it with Move or MinSetVars and
 * read back values, mole fractions or the vector beta of the normal equations. A step whose result
 * exceeds the bound given to Move is undone, which the gradient check uses to probe points without
 * leaving its own.
 */
#include "refinement/functional.h"

#include <gmock/gmock.h>

#include "fit.h"
#include "refinement/normal_equations.h"
#include "refinement/variables.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

std::string OneMolecule(const std::string& formula, const std::string& fields) {
  return BaseField("molecules=M\n") + "<M>\nformula=" + formula + "\n</M>\n" + fields + "GF=M,AUTO,0.05\n";
}

/// The fields of a molecule whose chlorines are placed by Cartesian values; the oxygen is placed from them.
std::string CartesianFields(const std::string& name, const std::string& variables) {
  // The value xcl enters with both signs: 0.01 more moves atom 2 by +0.01 and atom 3 by -0.01
  // along x. The oxygen is placed relative to atoms 2, 1 and 3, so the derivatives have to follow
  // it as well.
  return WithField("ZMATRIX=" + name + ",FREEZM", "zm" + name, R"(C 0.0 0.0 0.0
Cl xcl ycl 0.0
Cl -xcl ycl2 0.0
O 2 2.6 1 22.0 3 170.0
)" + variables) +
         WithField("AMPLITUDES=" + name + ",FREEU", "u" + name, R"(C1 Cl2 - 0.05 0.0
C1 Cl3 - 0.05 0.0
C1 O4 - 0.04 0.0
Cl2 Cl3 - 0.06 0.0
Cl2 O4 - 0.06 0.0
Cl3 O4 - 0.06 0.0
)") +
         "GF=" + name + ",AUTO,0.05\n";
}

/// One group moves two coordinates, one of them mirrored; the last atom is placed from the moved ones.
std::string CartesianJob() {
  return BaseField("molecules=M\n") + "<M>\nformula=COCl2\n</M>\n" +
         CartesianFields("M", "xcl 1.44 1\nycl -0.97 2\nycl2 -0.99 2\n");
}

/// Two such molecules that share two of their groups.
std::string CartesianMixtureJob() {
  return BaseField("molecules=M,N\n") + Info("M", "amount=0.7\nvarx=21\n") + Info("N") +
         CartesianFields("M", "xcl 1.44 1\nycl -0.97 2\nycl2 -0.99 2\n") +
         CartesianFields("N", "xcl 1.46 1\nycl -0.95 2\nycl2 -1.01 3\n");
}

// Without a z-matrix the terms carry the groups themselves: 1 and 2 for both bonds, 3 and 4 for S2
// S3.
std::string DistancesJob() {
  return OneMolecule("CS2", WithField("GEDTERMS=M,GTRM", "terms", R"(C1 S2 1.556 0.039 0.0 1 2
C1 S3 1.556 0.039 0.0 1 2
S2 S3 3.104 0.041 0.0 3 4
)"));
}

/// A dynamic molecule between two static ones, each with a variable for its fraction.
std::string ThreeComponentJob() {
  // The fractions 0.4 of M and 0.4 of Dyn leave 0.2 for N. Group 2 is a bond in M, N, A and B, so
  // its derivative gathers static and dynamic parts.
  const std::string rigid = "rco 1.19 1\nrccl 1.73 2\naoccl 121.0 5\n";
  return BaseField("molecules=M,Dyn,N\n") + Info("M", "amount=0.4\nvarx=21\n") + Info("N", "varx=23\n") +
         Info("Dyn", "amount=0.4\nvarx=22\ngedmodel=dynamic\npsconfs=A,B\nPotType=Fur2\n") +
         Phosgene("M", kFlatVariables) + Phosgene("N", "rco 1.2\nrccl 1.75 2\naoccl 110.0 4\nfold 105.0\n") +
         Phosgene("A", rigid + "fold 160.0 -1\n") + Phosgene("B", rigid + "fold 90.0 -1\n") +
         WithField("POTENTIAL=Dyn,FUNC", "pot", "Fourier2\nV0 1.0 30\nV1 2.0 31\nV2 -1.0 32\n");
}

// Compares the analytic gradient with central differences of the functional, one variable at a
// time.
void ExpectGradientOfDifferences(PlantedJob& planted, const std::string& line, int variables) {
  MinContext ctx = planted.Context(line);
  ASSERT_EQ(ctx.VarCount(), variables);
  // At the truth the gradient is little more than noise, so the comparison is made a step away
  // from it.
  planted.Move(ctx, std::vector(variables, 0.01));
  const vector beta = MinNormalEq(planted.job.settings, ctx).beta;
  for (int i = 0; i < variables; ++i) {
    const auto at = [&](double shift) {
      std::vector<double> step(variables);
      step[i] = shift;
      // A sum of squares cannot be below -1, so the step is undone after its value is returned,
      // and both shifts start from the same point.
      return planted.Move(ctx, step, -1);
    };
    const double difference = (at(1e-6) - at(-1e-6)) / 2e-6;
    // The residuals are data less model, so the gradient is -2 beta. The vector beta counts from
    // 1, the variables from 0.
    EXPECT_NEAR(-2 * beta[i + 1], difference, 1e-6 * std::abs(difference) + 1e-9)
        << "group " << ctx.Vars[i].Group;
  }
}

TEST(Functional, DerivativesAreThoseOfTheMovesThatTheVariablesMake) {
  // The counts are those of the distinct groups above zero. For the mixture they are 1, 2, 3, 4,
  // 11, 12, 21, 91 and 92, which makes 9; the fold of group -1 adds none.
  const std::pair<std::string, int> cases[] = {
      {MixtureJob(), 9},          {DynamicJob(), 8},   {DynamicJob("Fur2"), 8},  {CartesianJob(), 4},
      {CartesianMixtureJob(), 6}, {DistancesJob(), 6}, {ThreeComponentJob(), 15}};
  for (const auto& [text, variables] : cases) {
    SCOPED_TRACE(text);
    PlantedJob planted(text);
    ExpectGradientOfDifferences(planted, "MINIMIZE=GEDSMS,1-1,2-1", variables);
  }
  PlantedJob planted(SpectroscopyJob());
  PlantRotConstants(planted.job);
  ExpectGradientOfDifferences(planted, "MINIMIZE=GEDSMS+MOLMW,1-1,2-1", 7);
}

TEST(Functional, AnUndoneStepLeavesNoTrace) {
  PlantedJob planted(ThreeComponentJob());
  MinContext ctx = planted.Context("MINIMIZE=GEDSMS,1-1,2-1");
  const double X2 = planted.Evaluate(ctx);
  // The old values have to be stored: 1.18 + 1e17 - 1e17 gives 0 in a double. The result must also
  // compare as larger than X2 when the step overflows or is not a number.
  for (const double size : {0.1, 1e17, 1e200, std::nan("")}) {
    EXPECT_GT(planted.Move(ctx, std::vector(ctx.VarCount(), size), X2), X2);
    for (int i = 0; i < ctx.VarCount(); ++i) {
      if (ctx.Vars[i].Group == 30) continue;  // the constant of the potential follows the others
      EXPECT_EQ(MinGetVarValue(ctx, i), ctx.Vars[i].Initial);
    }
    EXPECT_EQ(planted.Evaluate(ctx), X2);
  }
}

TEST(Functional, AStepToNoGeometryIsUndoneWhateverTheBound) {
  PlantedJob planted(StaticJob());
  MinContext ctx = planted.Context("MINIMIZE=GEDSMS,1-1,1");
  // The step takes the C=O bond from 1.18 to 0. No bound is passed, yet the value has to return.
  EXPECT_EQ(planted.Move(ctx, {-1.18}), kNoFunctional);
  EXPECT_EQ(MinGetVarValue(ctx, 0), 1.18);
}

// The planted constants fit exactly, so beta is zero unless forming the derivatives leaves behind
// constants of a shifted geometry.
TEST(Functional, DerivativesLeaveTheRotationalConstantsAlone) {
  PlantedJob planted(SpectroscopyJob());
  PlantRotConstants(planted.job);
  MinContext ctx = planted.Context("MINIMIZE=MOLMW");
  EXPECT_LT(max_abs(MinNormalEq(planted.job.settings, ctx).beta), 1e-10);
}

TEST(Functional, MoleFractionsStayWithinTheMixture) {
  // With set, change holds new values and a step of zeros follows; otherwise it is the step
  // itself.
  const auto fractionsAfter = [](const std::string& groups, const std::vector<double>& change, bool set) {
    PlantedJob planted(ThreeComponentJob());
    MinContext ctx = planted.Context("MINIMIZE=GEDSMS,1-1," + groups);
    if (set) MinSetVars(ctx, change);
    planted.Move(ctx, set ? std::vector<double>(change.size()) : change);
    return std::vector{ctx.molecules[0].amount, ctx.molecules[1].amount, ctx.molecules[2].amount};
  };
  const auto near = [](const std::vector<double>& values) { return Pointwise(DoubleNear(1e-14), values); };
  // The start is 0.4, 0.4 and 0.2. Here 0.4 + 0.5 is cut to 0.6, because the 0.4 of the second
  // molecule is not a variable.
  EXPECT_THAT(fractionsAfter("21", {0.5}, false), near({0.6, 0.4, 0}));
  EXPECT_THAT(fractionsAfter("21", {-0.5}, false), near({0, 0.4, 0.6}));
  EXPECT_THAT(fractionsAfter("21,22", {0.2, 0.2}, false), near({0.5, 0.5, 0}));
  // The last fraction is what the others leave, 1 - 0.5 - 0.4 = 0.1, whatever the step for group
  // 23.
  EXPECT_THAT(fractionsAfter("21,22,23", {0.1, 0, 0.3}, false), near({0.5, 0.4, 0.1}));
  EXPECT_THAT(fractionsAfter("21,22", {-0.1, 1.3}, true), near({0, 1, 0}));
  EXPECT_THAT(fractionsAfter("21,22", {0.7, 0.6}, true), near({0.7 / 1.3, 0.6 / 1.3, 0}));
}

TEST(Functional, LinkedParametersKeepTheirDifferences) {
  PlantedJob planted(MixtureJob());
  MinContext ctx = planted.Context("MINIMIZE=GEDSMS,1-1,1,3");
  // The group has the value of its first parameter, and the others follow by the same shift: 1.18
  // to 1.3 takes 1.20 to 1.32, and 124 to 120 degrees takes the dihedral from 105 to 101.
  MinSetVars(ctx, {1.3, 120 * kRadiansPerDegree});
  const ZMatrix& other = ctx.molecules[1].zm;
  EXPECT_THAT((std::vector{other.bonds[0].value, other.dihedrals[0].value * kDegreesPerRadian}),
              ElementsAre(DoubleNear(1.32, 1e-12), DoubleNear(101, 1e-12)));
}

}  // namespace
}  // namespace gado
