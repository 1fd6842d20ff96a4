// GF, FUR, AUTOGROUP and the scattering reports, through the real program.

#include <gmock/gmock.h>

#include <set>

#include "support/loaded_job.h"
#include "support/phosgene.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(TheoryJobs, ScatteringReports) {
  // Up to 10 in steps of 5 there are three rows, at 0, 5 and 10. The g-functions vanish at 0; the
  // table of atomic scattering starts at 5.
  const RunResult run =
      RunJob(PhosgeneJob(" GFsmax=10.0\n GFstep=5.0\n debug=2\n") + "PRINT=GF,COCl2\nPRINT=FULLIAT,all\n");
  EXPECT_THAT(run.screen, HasSubstr("Calculating g-functions for COCl2....Ok\n"));
  EXPECT_THAT(run.report, HasSubstr(" Calculating g-functions for COCl2.\n   Lambda=0.050000\n"
                                    "   U=56.9876"));
  EXPECT_THAT(run.report,
              ContainsRegex("\nStart writing g-functions... \n \n COCl2> G-functions Information: \n -{78}\n"
                            " Smin=0.000000 Smax=10.000000 Step=5.000000 \n"
                            "       S      Term C O    Term C Cl   Term O Cl   Term ClCl \n"
                            "   0.000000 (  0.0000000 ){4}\n"
                            "   5.000000 (  0.[0-9]{7} ){4}\n"
                            "  10.000000 (  0.[0-9]{7} ){4}\n -{78}\n"));
  EXPECT_THAT(run.report, ContainsRegex("\n Atomic scattering from COCl2 \n -{51}\n[^\n]+\n -{51}\n"
                                        "  5.000000 {11}[0-9.]{8} {10}[0-9.]{8}e.03 \n 10.000000 "));
}

TEST(TheoryJobs, RadialDistributionOfTheExampleShowsItsDistances) {
  const RunResult run = RunExample(TempDir(), "radial");
  EXPECT_THAT(run.screen, HasSubstr("Fourier transformation....Ok\n"));
  EXPECT_THAT(run.report,
              ContainsRegex("Delta  \n -{53}\n      0.0000      0.0000          0.0000       0.0000 \n"));
  const std::string table = From(run.report, "Radial distribution curve:");
  const std::vector<double> peak = NumbersAfter(table, "  1.7400"), valley = NumbersAfter(table, "  2.1400");
  // Three numbers are expected behind each distance, and the count is checked before they are
  // indexed.
  ASSERT_EQ(peak.size() + valley.size(), 6u);
  EXPECT_NEAR(peak[0] / peak[1], 1, 0.02);
  EXPECT_LT(valley[0], 0);
  // The value in the dip is close to 0, where a relative bound would be too strict, so the height
  // of the peak sets the scale.
  EXPECT_NEAR(valley[0], valley[1], 0.01 * peak[1]);  // the dip below 0 is the theory's too
}

TEST(TheoryJobs, EveryKindOfTransformFindsTheTheoryInACurveWithoutNoise) {
  // The curve comes from the same job description as the runs below, so theory and experiment
  // agree but for the background and the treatment under test. That allows a bound of 1e-3 where
  // the example needs 0.02.
  LoadedJob truth(PhosgeneJob());
  const std::string commands =
      WithField("INT=INT", "i", IntFieldLines(1, truth.AddCurve({}))) + "BGL=8,1-1\nFUR=1-1\n";
  std::set<double> heights;
  for (const std::string key :
       {"FurType=classic", "FurType=modern", "FurType=old", "FurDivGf=0", "FurMultR=0", "FurDamp=0.0"}) {
    const RunResult run =
        RunJob(PhosgeneJob("GedBglApproxType=chebpolynom\nFurRto=2.0\n" + key + "\n") + commands);
    const std::vector<double> peak = NumbersAfter(From(run.report, "Radial distribution"), "  1.7400");
    ASSERT_EQ(peak.size(), 3u) << key;
    EXPECT_NEAR(peak[0] / peak[1], 1, 1e-3) << key;
    // The set refuses a height that it already holds. Two keys that lead to the same printed peak
    // therefore fail here, even if each agrees with its own theory.
    EXPECT_TRUE(heights.insert(peak[1]).second) << key << " has no effect";
  }
}

TEST(TheoryJobs, BadLines) {
  // Bad syntax mostly ends the job with 1, while an unknown molecule or data that are not ready
  // for printing give a message and 0. In GF=Mol,AUTO,1 the wavelength is not found because an
  // integer does not count as one.
  const struct {
    const char* line;
    int exitCode;
    const char* message;
  } cases[] = {
      {"GF", 1, "Bad GF string (ret=5).\n"},
      {"GF=Mol,0.05", 1, "Bad GF string. (incorrect number of tags or field types).\n"},
      {"GF=Nothing,AUTO,0.05", 0, " Molecule name (Nothing) in GF input field incorrect.\n"},
      {"GF=Mol,MANUAL,0.05", 1, "Bad GF string. (incorrect field type=MANUAL, must be AUTO).\n"},
      {"GF=Mol,AUTO,1", 1, "Bad GF string. (lamda not found).\n"},
      {"FUR", 1, "Bad FUR string. (ret=5).\n"},
      {"FUR=2-1", 1, "FUR> Bad distance: 2."},
      {"FUR=1-1,word", 1, "Bad FUR string. (strings found).\n"},
      {"AUTOGROUP", 1, "Bad AUTOGROUP string. (ret=5).\n"},
      {"AUTOGROUP=1", 0, " Bad AUTOGROUP string. (job type not found).\n"},
      {"AUTOGROUP=AMPLITUDES", 1, "TermChk> Error: Vibro info for (Mol) is not ready."},
      {"PRINT=GF,Mol", 0, "\nCould't print G-functions! (Gfun not init) \n"},
      {"PRINT=FULLIAT,Mol", 0, "\nMol> Atomic scattering is not initialized.\n"},
  };
  // The molecule has no geometry and the curve a single point. That is enough for the names Mol
  // and 1-1 to exist, so that each case gets as far as its own fault.
  const std::string start = BaseField("molecules=Mol\n") +
                            "<Mol>\nformula=CO\n</Mol>\nINT=INT,<i>,</i>\n<i>\n INT1\n2.0 1.0\n</i>\n";
  for (const auto& c : cases) {
    const RunResult run = RunJob(start + c.line + "\n");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.line;
    EXPECT_THAT(run.report, HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace gado
