/*
 * Follows measured curves to the radial distribution: curves are joined into one, theory is
 * matched to it and fills the s that were not measured, and the sine transform gives experimental
 * and theoretical functions of r. Some tests run the whole of it through Fur and compare peaks or
 * Gaussians with the planted distances, others call the joining and the matching separately and
 * check single points. MatchTheory changes the experiment it is given, so the two curves have to
 * be examined together after that call.
 */
#include "diffraction/radial_distribution.h"

#include <gmock/gmock.h>

#include <cmath>

#include "diffraction/composite_curve.h"
#include "diffraction/sms_theory.h"
#include "support/capture.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::Pointwise;

class Radial : public testing::Test {
 protected:
  void Measure(const std::vector<Plate>& plates) {
    // The curves come before the GF line, whose grid has to include their values of s.
    for (const Plate& plate : plates) loaded.AddCurve(plate);
    loaded.Run("GF=COCl2,AUTO,0.05\n");
  }

  RadialDistribution Transform() {
    return Fur(job.report, job.settings, job.molecules, job.curves, AllCurves(job.curves));
  }
  SmsCurve Join() { return JoinCurves(job.report, job.curves, AllCurves(job.curves)); }

  LoadedJob loaded{PhosgeneJob()};
  // Refers into loaded and must stay declared after it, as members are initialised in the order of
  // declaration.
  Job& job = loaded.job;
};

/// The maxima above a fifth of the highest, each from the parabola through its three points.
std::vector<double> Peaks(Values r, Values f) {
  std::vector<double> peaks;
  for (int i = 1; i + 1 < Count(f); ++i) {
    if (f[i] <= f[i - 1] || f[i] <= f[i + 1] || f[i] < 0.2 * max_abs(f)) continue;
    // The offset is the vertex of the parabola, and the denominator is positive since the middle
    // point exceeds both neighbours. With values 1, 4, 3 and a step of 0.02 it is 0.02 * 2 / (2 *
    // 4) = 0.005.
    peaks.push_back(r[i] + (r[1] - r[0]) * (f[i + 1] - f[i - 1]) / (2 * (2 * f[i] - f[i - 1] - f[i + 1])));
  }
  return peaks;
}

TEST_F(Radial, PeaksLieAtThePlantedDistancesOnAndOffTheGrid) {
  for (const double stretch : {1.0, 1.013}) {
    job.curves = {};
    Measure({{.from = 2 * stretch, .to = 18, .step = 0.2 * stretch, .scale = 0.9},
             {.from = 9 * stretch, .to = 40, .step = 0.2 * stretch, .scale = 0.6}});
    for (const FurKind kind : {FurKind::Classic, FurKind::Modern}) {
      job.settings.FurType = kind;
      const RadialDistribution f = Transform();
      EXPECT_THAT(Peaks(f.r, f.experimental), Pointwise(DoubleNear(0.006), kPhosgeneDistances));
      EXPECT_THAT(f.experimental, Pointwise(DoubleNear(1e-3 * max_abs(f.theoretical)), f.theoretical));
    }
  }
}

// The sine transform of exp(-c s^2) sin(s R) / R is a Gaussian at R, less its mirror image.
TEST_F(Radial, OneDampedSineGivesAGaussian) {
  Molecule& mol = job.molecules[0];
  mol.terms = {{.i = 3, .j = 2, .ra = 2.5, .l = 0.08}};
  Measure({{.from = 2, .to = 60}});
  job.settings.FurDamp = 0.002;
  job.settings.FurRfrom = 2;
  job.settings.FurRto = 3.01;
  for (const bool multiplied : {true, false}) {
    job.settings.FurMultR = multiplied;
    const RadialDistribution f = Transform();
    ASSERT_EQ(Count(f.r), 51);
    EXPECT_DOUBLE_EQ(f.r.back(), 3.01);
    // The exponent joins the vibration and the damping: 0.0032 + 0.002 = 0.0052. At s = 60 the
    // damped sine has fallen by exp(-18.7), so ending there costs nothing, and the mirror image at
    // -2.5 is too far off to be seen in this range.
    const double c = 0.08 * 0.08 / 2 + 0.002;
    for (int i = 0; i < Count(f.r); ++i) {
      const double gaussian = std::sqrt(kPi / c) / 4 * std::exp(-std::pow(f.r[i] - 2.5, 2) / (4 * c)) / 2.5;
      EXPECT_NEAR(f.experimental[i] / (multiplied ? f.r[i] : 1), gaussian, 2e-3);
    }
  }
}

TEST_F(Radial, CurvesAreJoinedWithRunningWeights) {
  for (const std::vector<double>& s :
       {std::vector<double>{1, 2, 3}, {1, 2, 3}, {50, 51}, {1, 2, 2.5, 3, 4}}) {
    IntAllocCurve(job.curves.distances.emplace_back().curves.emplace_back(), s);
  }
  // The last point of a curve has no say in its scale.
  job.curves[{0, 0}].sMexp = {1, 1, 4};
  job.curves[{1, 0}].sMexp = {2, 2, 16};
  job.curves[{3, 0}].sMexp = {4, 4, 8, 24, 12};
  // Curve 2-1 gets 0.5 from its first two points; with the last one a least-squares fit would give
  // about 0.26. Scaled, it has 8 at s = 3, and the mean with 4 is 6. Curve 3-1 overlaps nothing
  // and is dropped. Curve 4-1 is scaled to the joined curve so far, 6 / 24 = 0.25, and adds 2 at
  // 2.5 and 3 at 4.
  const SmsCurve joined = Join();
  EXPECT_THAT(joined.s, ElementsAre(1, 2, 2.5, 3, 4));
  EXPECT_THAT(joined.sM, Pointwise(DoubleNear(1e-12), {1, 1, 2, 6, 3}));
  EXPECT_THAT(loaded.Text(), HasSubstr(" Sc(2-1) = 0.500000 \n Sc(3-1) = 0.000000 \n"
                                       " Warning! (3-1) curve ignored (ret=1).\n Sc(4-1) = 0.250000 \n"));
}

TEST_F(Radial, PointsThatNearlyCoincideDoNotBlowUpTheNoise) {
  for (const double stretch : {1.0, 1 + 1e-7, 1 + 1e-6, 1 + 1e-5}) {
    job.curves = {};
    Measure({{.from = 2, .to = 30.1, .noise = 0.01, .seed = 1},
             {.from = 2 * stretch, .to = 30.1, .step = 0.2 * stretch, .noise = 0.01, .seed = 2}});
    // The seeds differ, so neighbours from the two curves disagree by their noise. A difference of
    // 0.01 across a gap of 2e-6 would be a slope of 5000 for anything that runs through both
    // points.
    const RadialDistribution f = Transform();
    EXPECT_THAT(f.experimental, Pointwise(DoubleNear(0.01 * max_abs(f.theoretical)), f.theoretical));
  }
}

TEST_F(Radial, SeamsPassFromTheoryToExperimentAtEachPointsOwnS) {
  Measure({{.from = 2.07, .to = 30, .step = 0.31, .scale = 0.8, .noise = 0.02}});
  const IntCurve& curve = job.curves[{0, 0}];
  const int last = Count(curve.s) - 1;
  job.settings.FurType = FurKind::Modern;
  SmsCurve experiment = Join();
  const SmsCurve theory = MatchTheory(job.report, job.settings, job.molecules, experiment);
  // The matched theory carries the fitted scale, so dividing it by the plain theory at one grid
  // point recovers that scale.
  const double scale = theory.sM[5] / GintMolSMSSpline(theory.s, job.molecules[0])[5];
  EXPECT_NEAR(scale, 0.8, 0.03);

  const int first = 11;  // after 0, 0.2, ..., 2.0
  for (int p = 0; p < first; ++p) EXPECT_EQ(experiment.sM[p], theory.sM[p]);
  for (int p = 0; p <= last; ++p) {
    // Zero at both ends of the curve and one from the tenth point inwards: the first point is pure
    // theory, the sixth is half of each, the eleventh pure experiment.
    const double weight = std::min({p, last - p, 10}) / 10.0;
    EXPECT_EQ(experiment.s[first + p], curve.s[p]);
    EXPECT_NEAR(experiment.sM[first + p], weight * curve.sMexp[p] + (1 - weight) * scale * curve.sMth[p],
                1e-5);
  }
  EXPECT_EQ(experiment.s.back(), theory.s.back());
}

TEST_F(Radial, TheTypeDecidesWhereTheTheoryRuns) {
  Measure({{.from = 3, .to = 30, .scale = 0.5}});
  const auto match = [&](FurKind kind) {
    job.settings.FurType = kind;
    SmsCurve experiment = Join();
    const SmsCurve theory = MatchTheory(job.report, job.settings, job.molecules, experiment);
    EXPECT_THAT(experiment.s, Pointwise(DoubleNear(1e-9), theory.s));
    // Point 50 lies well inside the measured range for all three types, clear of the seams, so the
    // ratio there shows whether the theory was scaled to the experiment.
    return std::vector{theory.s.front(), theory.s.back(), experiment.sM[50] / theory.sM[50]};
  };
  EXPECT_THAT(match(FurKind::Old), Pointwise(DoubleNear(1e-9), {3.0, 30.0, 0.5}));
  EXPECT_THAT(match(FurKind::Classic), Pointwise(DoubleNear(1e-9), {0, 30, 1}));
  // Has to come before the Modern run, because the report accumulates and that run prints the
  // line.
  EXPECT_THAT(loaded.Text(), Not(HasSubstr("EsMs")));
  EXPECT_THAT(match(FurKind::Modern), Pointwise(DoubleNear(1e-9), {0, 60, 1}));
  EXPECT_THAT(loaded.Text(), HasSubstr(" sNept=136 sNtpt=301 \n EsMs/TsMs Scale = 0.500000 \n"));
}

TEST_F(Radial, AShortCurveGetsNoSeam) {
  // Six points, 5.0 to 6.0 in steps of 0.2, are fewer than the 11 over which the weight climbs
  // from 0 to 1 in tenths.
  Measure({{.from = 5, .to = 6}});
  EXPECT_TRUE(all_finite(Transform().experimental));
  EXPECT_THAT(loaded.Text(), HasSubstr("Warning! The low seam needs 11 experimental points and has 6."));
}

TEST(RadialFailures, EndTheJobWithAMessage) {
  const struct {
    void (*spoil)(Job&);
    const char* message;
  } cases[] = {
      {[](Job& job) { job.settings.FurRfrom = 3.45; }, "The r range from 3.45 to 3.46206 is empty"},
      {[](Job& job) { job.settings.FurRfrom = 9; }, "is empty"},
      {[](Job& job) { job.settings.FurRto = 1e300; }, "FUR> Memory alloc error."},
      {[](Job& job) { job.molecules.clear(); }, "Fur> Maximum distance is zero."},
      {[](Job& job) { job.molecules.clear(), job.settings.FurRto = 3; }, "FUR> Molecules not found."},
      {[](Job& job) { job.molecules[0].gf = {}; }, "The g-functions are not calculated"},
      {[](Job& job) {
         IntAllocCurve(job.curves[{0, 0}], {2.0});
       },
       "fewer than 2 points"},
      {[](Job& job) {
         job.curves[{0, 0}].sMexp[50] = INFINITY;
       },
       "not finite"},
      {[](Job& job) { job.molecules[0].gf.GfTerms.back().g.y[7] = 0; }, "is 0 at s=1.400000"},
      {[](Job& job) { job.molecules[0].amount = 0, job.settings.FurType = FurKind::Modern; },
       "data error(1)"},
  };
  for (const auto& c : cases) {
    // Each case spoils a job of its own after loading and before the FUR line, so the message
    // comes from the transform and not from reading the input.
    LoadedJob loaded(PhosgeneJob());
    loaded.AddCurve({});
    c.spoil(loaded.job);
    EXPECT_THAT(FatalMessage([&] { loaded.Run("FUR=1-1\n"); }), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace gado
