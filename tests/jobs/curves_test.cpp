/*
 * Checks the commands that work on intensity curves, from reading them to background, scale,
 * averages and reports. The numerical tests simulate a curve from a known mixture, write it into a
 * job as an INT field, let a command work on it and compare the outcome with what was put in. The
 * other tests run small jobs and look for their warnings, fatal messages and printed tables.
 * Curves are named by distance and number, so 1-2 is the second curve of the first distance.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "diffraction/g_lookup.h"
#include "diffraction/sms_theory.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;

std::string IntField(const std::string& lines) { return "INT=INT,<i>,</i>\n<i>\n" + lines + "</i>\n"; }

// Both curves belong to the first distance, so 1-1 and 1-2 exist while 1-3 and any curve of a
// second distance do not. The error cases below rely on this.
const std::string kTwoCurves =
    IntField(" INT1 Scale=0.5 VarSc=0 Std=CCl4\n1.0 4.0\n2.0 1500.0\n INT1\n1.0 8.0\n");

/// The mixture, and a curve that is simulated from it.
struct PlantedJob {
  // The terms are computed from the molecules here, before Treat simulates a curve from those
  // molecules.
  PlantedJob() : run(PhosgeneMixtureJob()) { SmsUpdateTerms(run.job.report, run.job.molecules); }

  /// Reads the curve, carries out the commands, and gives what has become of it.
  const IntCurve& Treat(const Plate& plate, const std::string& keys, const std::string& commands) {
    truth = SimulateCurve(run.job.molecules, plate);
    // The curve enters as the text of an INT field, so reading it is tested as well. The commands
    // come behind the field because they need the curve.
    run.Run(IntField(IntFieldLines(1, truth, keys)) + commands);
    // The key counts from zero, so {0, 0} is the curve that the commands call 1-1. The reference
    // points into this object and must not outlive it.
    return run.job.curves[{0, 0}];
  }

  LoadedJob run;
  IntCurve truth;
};

TEST(CurveJobs, BglAndIbglFindTheBackgroundUnderAMixture) {
  // Each command gets a fresh job, so that the second cannot profit from the background that the
  // first one found.
  for (const std::string command : {"BGL=2,1-1\n", "IBGL=2,1-1\n"}) {
    PlantedJob planted;
    // The scale is given to the job as well as to the simulation, which leaves only the background
    // to be found.
    const IntCurve& curve = planted.Treat({.scale = 0.9, .noise = 0.005}, "Scale=0.9", command);
    for (int k = 0; k < Count(curve.s); ++k) {
      EXPECT_NEAR(curve.background[k] / planted.truth.background[k], 1, 0.01) << command << k;
      EXPECT_NEAR(curve.sMexp[k], planted.truth.sMexp[k], 0.02) << command << k;
    }
  }
}

TEST(CurveJobs, SbglFindsTheScaleBehindASector) {
  // The sector opens in proportion to r and is whole at 50 mm.
  const std::string sector = "SECTOR=TOTAL,<s>,</s>\n<s>\n1 1\n50 50\n</s>\n";
  // The factor t spans three orders of magnitude, to show that the scale is found and not merely
  // close to 1.
  for (const double t : {1.0, 1000.0}) {
    PlantedJob planted;
    const auto background = [&](double s) {
      // Turns s into the radius on the sector, with 200 mm as NtoP less StoP, 210 - 10. For s = 5
      // the radius is about 7.96 mm, where the sector lets through 7.96 / 50 = 0.159.
      const double r = 200 * std::tan(2 * std::asin(s * 0.05 / (4 * kPi)));
      return t * r / 50 * IatGet(planted.run.job.molecules[1], s);
    };
    const Plate plate{.noise = 0.005, .NtoP = 210, .Lambda = 0.05, .background = background};
    const IntCurve& curve =
        planted.Treat(plate, "StoP=10.0", sector + "SBGL=2,1-1\nPRINT=IAT,SEC,TSMS,SMS,BGL,RINT\n");
    EXPECT_NEAR(curve.t / t, 1, 0.01);
    // With the sector and t divided out nothing but the molecular part should be left, so the
    // remaining background is close to zero.
    EXPECT_LT(max_abs(curve.background), 0.01);
    EXPECT_THAT(planted.run.Text(), testing::Not(HasSubstr("Warn")));

    const int k = 15;  // s = 5
    const double sM = planted.truth.sMth[k], Iat = IatGet(planted.run.job.molecules[1], 5);
    // The columns have an order of their own, here the reverse of the words in the PRINT line:
    // reduced intensity, background, experimental and theoretical sM, sector and atomic
    // scattering. The reduced intensity is 1 + M, hence sM / 5 at s = 5. Values that pass through
    // the noise get wide limits, the computed ones 1e-7.
    EXPECT_THAT(
        NumbersAfter(From(planted.run.Text(), "At. Scat."), "   5.00000000"),
        ElementsAre(DoubleNear(1 + sM / 5, 0.01), DoubleNear(0, 0.01), DoubleNear(sM, 0.02),
                    DoubleNear(sM, 1e-7), DoubleNear(background(5) / t / Iat, 1e-7), DoubleNear(Iat, 1e-7)));
  }
}

// The numbers 0, 2, 1 go to the curves by position: 1-1 gets 0, the absent 1-3 uses up the 2, and
// 1-2 gets 1. The numbers are then used up, so the last one serves 1-1 again.
TEST(CurveJobs, EachCurveTakesItsOwnNumberAndWrongOnesAreSkipped) {
  const std::string curve = " INT1\n2.0 1.0\n3.0 1.2\n4.0 1.1\n5.0 1.0\n";
  const RunResult run =
      RunJob(PhosgeneJob("GedBglApproxType=polynom\n") + "BGL=3,1-1\n" + IntField(curve + curve) +
             "IBGL=1-1\nBGL=0,2,1,1-1,1-3,1-2,1-1\nSBGL=3,1-1\n"
             "SECTOR=R3DIV,<s>,</s>\n<s>\n1 1\n2 1\n</s>\nSBGL=3,1-2\n");
  EXPECT_EQ(run.exitCode, 0);
  std::string rest = run.report;
  for (const char* text :
       {"Warning! There are no intensity data.", "Warning! The integer number is not present.",
        "(1-1) curve \n   Polynom power: 0.", "BGL> Non-existent curve [1-3]",
        "(1-2) curve \n   Polynom power: 1.", "(1-1) curve \n   Polynom power: 1.",
        "Sector data is not ready!", "(1-2): Nozzle-to-plate distance is not initialized."}) {
    // Cutting the report at each find makes the texts appear in this order, not just somewhere.
    rest = From(rest, text);
    ASSERT_FALSE(rest.empty()) << text;
  }
}

TEST(CurveJobs, WrongLinesAreFatal) {
  const std::pair<std::string, const char*> cases[] = {
      {"INT1 NtoP=250.0\n", "Bad INT string. (incorrect number of tags or field types)."},
      {"INT=SMS,a,b\n", "Bad INT string. (incorrect field type=SMS)."},
      {"SECTOR=PART,a,b\n", "Bad SECTOR string. (incorrect field type=PART)."},
      {"SMS=a,b,1-1\n", "There are no intensity data."},
      {kTwoCurves + "SMS=a,b\n", "Data curves not found in SMS string."},
      {kTwoCurves + "SMS=a,1-1\n", "Bad SMS string. (incorrect number of tags)."},
      {kTwoCurves + "SMS=a,b,1-1,1-2\n", "Bad SMS string. (incorrect number of curves)."},
      {kTwoCurves + "AVERAGE=INT,1-1,0-1\n", "AVERAGE> Bad distance: 0."},
      {kTwoCurves + "AVERAGE=SMS,1-1,1-3\n", "AVERAGE> Bad curve: 3 (1 distance)."},
      {kTwoCurves + "AVERAGE=SMS,1-1\n", "AVERAGE> Incorrect (ret=1)"},
      {kTwoCurves + "BGL=3,1-1\n", "BGL> GED model is not ready."}};
  // A fatal line ends its program, so each case is a job of its own.
  for (const auto& [job, message] : cases) {
    const RunResult run = RunJob(job);
    EXPECT_EQ(run.exitCode, 1) << job;
    EXPECT_THAT(run.report, HasSubstr(message));
  }
}

TEST(CurveJobs, TheCurveReportAndThePlotShowWhatWasRead) {
  const RunResult run =
      RunJob(BaseField("Wplot=2\nHplot=1\n") + kTwoCurves +
             "SMS=<m>,</m>,1-1\n<m>\n1.0 -0.25\n2.0 0.5\n</m>\nPRINT=DSMS,other,RINT,INT\nPLOT=SMS\n");
  const std::string rule = " " + std::string(56, '-') + "\n", bar = " " + std::string(78, '=') + "\n";
  // The columns again keep their own order, whatever the order in PRINT, and the word "other" adds
  // none. With no theoretical curve to subtract, the last column repeats the values of the SMS
  // field.
  EXPECT_THAT(run.report,
              HasSubstr(" \n GED curves. \n" + rule +
                        "       S      |  Full Int.  |   Red. Int. | Delta sM(s) |\n" + rule + bar +
                        " Curve: (1-1) Scale=0.500000 VarScale=No t=1.000000 \n"
                        "              NtoP=0.000000 StoP=0.000000 Lam=0.000000 Std=CCl4 \n" +
                        bar +
                        "   1.00000000     4.00000000    0.00000000   -0.25000000\n"
                        "   2.00000000   1.500000e+03    0.00000000    0.50000000\n"));
  // In the tiny plot -0.25 stands at the lower left and 0.5 at the upper right.
  EXPECT_THAT(run.report, HasSubstr("  Curve (1-1): \n ---\n   #\n #  \n ---\n  Curve (1-2): \n"));
}

TEST(CurveJobs, TheSectorReportsShowBothForms) {
  const std::string print = "PRINT=SECTOR\nPRINT=REGSEC\n";
  // The same two reports are asked for before and after the sector is read, first to be refused
  // and then to be filled. One field serves both SECTOR commands.
  const RunResult run =
      RunJob(print + "SECTOR=TOTAL,<s>,</s>\nSECTOR=REGSEC,<s>,</s>\n<s>\n10 1\n20 4\n</s>\n" + print);
  EXPECT_THAT(run.report, HasSubstr("\nPRINT=SECTOR: Sector is not initialized! \n\n"
                                    "\nPRINT=REGSEC: Data is not initialized! \n\n"));
  EXPECT_THAT(run.report, HasSubstr("    10.000000     1.000000     0.250000     1.000000 \n"
                                    "    20.000000     0.500000     1.000000     1.000000 \n"));
  // The regular sector is printed with the values of the field, here 4 at 20.
  EXPECT_THAT(From(run.report, "RegSec"), HasSubstr("    20.000000     4.000000 \n"));
}

}  // namespace
}  // namespace gado
