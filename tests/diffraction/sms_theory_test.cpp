/*
 * Compares the theoretical sM(s) of whole molecules with a slow sum over the pairs of atoms. The
 * tests go from one static molecule to a mixture with pseudoconformers, then to spline
 * interpolation, threads and models that cannot be calculated. LoadedJob builds the molecules from
 * the text of a job, and the tests then change or read them in place.
 */
#include "diffraction/sms_theory.h"

#include <gmock/gmock.h>

#include <cmath>

#include "molecule/parameters.h"
#include "support/capture.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::HasSubstr;
using testing::Pointwise;

/// Straight from the atoms' places.
double DirectSum(const Molecule& mol, double s) {
  double sum = 0;
  for (const GedTerm& term : mol.terms) {
    // The distance comes from the coordinates and not from the term's stored ra, so a term left
    // behind by a change of geometry shows up as a difference.
    const double r = length(mol.atoms[term.i].r - mol.atoms[term.j].r) - term.corr;
    const double phase = s * (r - term.a * std::pow(term.l, 4) * s * s / 6);
    sum += GfGetAtoms(mol, term.i, term.j, s) * std::exp(-term.l * term.l * s * s / 2) * std::sin(phase) / r;
  }
  return sum;
}

TEST(SmsTheory, OfAStaticMoleculeIsTheDirectSumAtItsPresentGeometry) {
  LoadedJob loaded(PhosgeneJob());
  Molecule& mol = loaded.job.molecules[0];
  // Lengthening the bond by 0.1 after loading moves the atoms to a distance of 1.84; the theory
  // has to follow without a new load.
  MolAddPrm(mol, PrmType::Bond, 1, 0.1);
  const std::vector<double> sM = SmsTheory(loaded.job.report, loaded.job.molecules, mol.gf.GfS);
  EXPECT_NEAR(length(mol.atoms[0].r - mol.atoms[2].r), 1.84, 1e-12);
  EXPECT_EQ(sM[0], 0);
  for (int p = 0; p < Count(sM); ++p) EXPECT_NEAR(sM[p], DirectSum(mol, mol.gf.GfS[p]), 1e-13);
}

TEST(SmsTheory, WeighsMoleculesByMoleFractionAndPseudoconformersByPopulation) {
  LoadedJob loaded(PhosgeneMixtureJob());
  Molecules& molecules = loaded.job.molecules;
  const std::vector<double> s = molecules[1].gf.GfS;
  const std::vector<double> sM = SmsTheory(loaded.job.report, molecules, s);
  const std::vector<double> dynamic = GintMolSMSSpline(s, molecules[0]);
  ASSERT_EQ(Count(molecules[0].ps), 5);
  // The populations must differ clearly, or equal weights would pass the test as well.
  EXPECT_GT(molecules[0].ps[0].amount, 2 * molecules[0].ps[2].amount);
  for (int p = 0; p < Count(s); ++p) {
    double expected = 0;
    for (const Molecule& ps : molecules[0].ps) expected += ps.amount * DirectSum(ps, s[p]);
    // The dynamic molecule's own curve is weighed by population only; the mole fractions 0.7 and
    // 0.3 come in with the sum over molecules.
    EXPECT_NEAR(dynamic[p], expected, 1e-13);
    EXPECT_NEAR(sM[p], 0.7 * expected + 0.3 * DirectSum(molecules[1], s[p]), 1e-13);
  }
}

TEST(SmsTheory, SplinesGiveTheValuesBetweenTheGridPoints) {
  LoadedJob loaded(PhosgeneJob());
  IntCurve& curve = loaded.AddCurve({.from = 2.03, .to = 40, .step = 0.137});
  // This is a copy because onGrid is given the same curve and its result is compared with these
  // values.
  const std::vector<double> bySpline = curve.sMth;
  const auto onGrid = [&] { SmsCurveTheory(loaded.job.report, loaded.job.molecules, curve); };
  // The direct way needs G-functions at the very s of the curve. The loaded ones have no entry at
  // 2.03, so it fails until the GF command below has run.
  EXPECT_THAT(FatalMessage(onGrid), HasSubstr("Not found valid G-function (1-2 atoms) for s=2.030000"));
  loaded.Run("GF=COCl2,AUTO,0.05\n");
  onGrid();
  EXPECT_THAT(bySpline, Pointwise(DoubleNear(1e-5), curve.sMth));
}

TEST(SmsTheory, ThreadsChangeNoDigit) {
  LoadedJob loaded(PhosgeneMixtureJob());
  Job& job = loaded.job;
  const SmsPoints points = PrepareSmsPoints(job.molecules, job.molecules[1].gf.GfS);
  const std::vector<double> expected = SmsTheory(job.report, job.molecules, points.s);
  for (const int count : {2, 3, 500}) {
    // Equality is exact, so the way the work is divided must not change the order in which the
    // contributions to a point are added.
    EXPECT_EQ(SmsPartitionTheory(job.report, {count}, job.molecules, points), expected);
  }
}

TEST(SmsTheory, AnUnusableModelEndsTheJob) {
  // Each case loads its own job, so one spoiled model cannot affect the next. The spoiler is a
  // plain function pointer, which only lambdas without captures convert to.
  const auto failure = [](const std::string& text, void (*spoil)(Molecules&)) {
    LoadedJob loaded(text);
    spoil(loaded.job.molecules);
    return FatalMessage([&] { SmsTheory(loaded.job.report, loaded.job.molecules, std::vector{2.0}); });
  };
  EXPECT_EQ(failure("", [](Molecules&) {}), "sM(s)> No molecules for calc sMs!");
  EXPECT_EQ(failure(PhosgeneJob(), [](Molecules& m) { m[0].hasAmplitudes = false; }),
            "TermChk> Error: Vibro info for (COCl2) is not ready.");
  EXPECT_THAT(failure(PhosgeneJob(), [](Molecules& m) { m[0].gf = {}; }),
              HasSubstr("Not found valid G-function"));
  // The square of 1e200 is beyond the range of a double, so the damping and the phase cannot be
  // calculated properly; the theory ends the job instead of returning such values.
  EXPECT_THAT(failure(PhosgeneJob(), [](Molecules& m) { m[0].terms[0].l = 1e200; }), HasSubstr("not finite"));
}

}  // namespace
}  // namespace gado
