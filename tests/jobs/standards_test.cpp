// STANDART and PRINT=STDPARAMS, through the real program.

#include "support/standards.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

#include "base/powers.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

/// A short curve of CCl4 whose wavelength is right.
IntCurve ShortCurve(double to = 18) {
  // The curve is simulated with the plate's own wavelength, which makes it right. At this step a
  // curve to 18 has 61 points and one to 6.4 has 3, the counts that the messages below quote, so
  // both start at 6.
  Plate plate = kShortStandardPlate;
  plate.to = to;
  plate.step = 0.2;
  return SimulateStandard(StandardGas::CCl4, plate.Lambda, plate);
}

// The closing tag is put directly after curveLines, so these must end with a line end. They may
// hold several curves.
std::string CurveJob(const std::string& keys, const std::string& curveLines) {
  return BaseField(keys) + "INT=INT,<i>,</i>\n<i>\n" + curveLines + "</i>\n";
}

template <class Change>
std::string ChangedCurve(Change change) {
  // The change has to take the curve by reference, or the lines would show it unaltered. The curve
  // gets the number 1, so the jobs call it 1-1.
  IntCurve curve = ShortCurve();
  change(curve);
  return IntFieldLines(1, curve);
}

/// How far the experimental sM(s) of the example's sample is from the theory, in units of its planted noise.
double MisfitOverNoise(const std::string& table) {
  double misfit = 0, noise = 0;
  std::istringstream lines(table);
  // Headings are passed over because they do not give five numbers; the first ruled line ends the
  // table, so that nothing printed after it is counted.
  for (std::string line; std::getline(lines, line) && !line.starts_with(" --");) {
    const std::vector<double> row = NumbersAfter(line, " ");
    if (row.size() != 5) continue;
    misfit += Square(row[4]);
    // The planted noise grows with s, the first column, and with the extraneous scattering there.
    // It is summed over the same rows as the misfit, so the ratio does not depend on their number.
    noise += Square(5e-4 * row[0] * (1 + ExtraneousScattering(row[0])));
  }
  // A sample that differs from the theory by no more than its noise gives about 1. A table without
  // rows gives 0/0, and the NaN fails the comparison in the test.
  return std::sqrt(misfit / noise);
}

TEST(StandardsJobs, TheExampleFindsItsWavelengthAndLevelsItsSample) {
  const RunResult run = RunExample(TempDir(), "calibration");
  EXPECT_THAT(run.screen, ContainsRegex("Standard...\n   1 X\\^2=[^\n]+ La=1.0e\\+00 "));
  EXPECT_THAT(run.report, ContainsRegex("   Term  \\|   r_a   \\|    U    \\|    a     \n -{38} \n"
                                        "    C-Cl   1.7657    0.0486   2.000000      \n   Cl-Cl   2.8862 "));
  EXPECT_THAT(run.report, HasSubstr("   H..H    4.9643    0.1182   0.000000      \n"));
  // The search starts at the final block, so that no earlier value of Lam is taken. The bound is
  // relative: 5e-4 of 0.0487 is about 0.000024.
  EXPECT_NEAR(NumbersAfter(From(run.report, "Final info"), "Lam=").at(0) / 0.0487, 1, 5e-4);
  EXPECT_LT(MisfitOverNoise(From(run.report, "Curve: (1-2)")), 1.5);
}

TEST(StandardsJobs, OptionalTablesAndASecondCalibration) {
  const std::string keys = "StdPrintCorrs=1\nStdPrintResSec=1\nStdPrintFinBgl=1\nStdMaxIter=1\ndebug=2\n";
  // Both spellings of the command are used, the first naming its curve twice. The curve comes
  // without a standard, which brings the warning and the default CCl4.
  const RunResult run = RunJob(CurveJob(keys, ChangedCurve([](IntCurve& curve) { curve.Std.reset(); })) +
                               "STANDARD=1-1,1-1\nSTANDART=1-1\n");
  for (const char* text : {
           " Warning! Curve (1-1) is named twice. It is used once.\n",
           " Warning! Unknown standard type of (1-1) curve.\n          Default standard type (CCl4) will",
           "  Index of resolution (s-Initial-Weight-Smoothed):\n",
           " (1-1)> Initial sector function.\n",
           "    Common initial sector function.\n",
           "    Points: 61 work, 5 sector \n",
           " Maximum number of iterations exceeded. \n",
           " Model additive background points, (s-bgl): \n",
           "(1-1) initial background> Sector function will be used.\n",
       }) {
    EXPECT_THAT(run.report, HasSubstr(text));
  }
  EXPECT_THAT(run.report,
              ContainsRegex(" Correlations matrix: \n -{77}\n  1.0000 \n [ -]0.[0-9]{4}  1.0000 \n"));
  // This text runs from the first final block through the second calibration, so the default
  // standard must still be known there and not be warned of again.
  EXPECT_THAT(From(run.report, "Final info"), Not(HasSubstr("Unknown standard")));
}

TEST(StandardsJobs, WhatCannotBeCalibratedIsSaid) {
  const std::string sound = IntFieldLines(1, ShortCurve());
  const std::string fixed = "StdFindLambda=0\n";
  // The intensities are simulated before the distance is set to 2000, so this curve and its
  // recorded geometry do not belong together.
  IntCurve farOut = SimulateStandard(StandardGas::CCl4, 0.05, kShortStandardPlate);
  farOut.NtoP = 2000;
  // The exit code tells the two kinds of fault apart: 1 where the fault ends the job, 0 where it
  // is only reported. Several cases sit right at a limit: 3 points where 4 are needed, or 62
  // variables against 61 points. The two keys of 2000000000 ask for absurd sizes that still have
  // to end in an ordinary message.
  const struct {
    std::string keys, curves, line;
    int exitCode;
    const char* message;
  } cases[] = {
      {"", sound, "STANDART", 1, "Bad job data for STANDART (ret=5).\n"},
      {"", sound, "STANDART=word", 1, "Data curves not found in STANDART string."},
      {"", ChangedCurve([](IntCurve& curve) { curve.Lambda = 0; }), "STANDART=1-1", 0,
       "  Input Lamda incorrect (0.000000), curve (1-1).\n"},
      {"", ChangedCurve([](IntCurve& curve) { curve.NtoP = 0; }), "STANDART=1-1", 0,
       "  Input Nozzle-to-Plate dis. incorrect (0.000000), curve (1-1).\n"},
      {"", ChangedCurve([](IntCurve& curve) { curve.Lambda = 0.03; }), "STANDART=1-1", 1, "Std1> Bad U!!!"},
      {"", IntFieldLines(1, ShortCurve(6.4)), "STANDART=1-1", 0,
       "Too few points (3, need 4), curve (1-1).\n"},
      {"", sound, "SMS=<s>,</s>,1-1\n<s>\n0.0 0.1\n</s>\nSTANDART=1-1", 0,
       "The s do not ascend from above 0"},
      {fixed, ChangedCurve([](IntCurve& curve) { curve.Std = StandardGas::C6H6; }), "STANDART=1-1", 0,
       "The intensity (1-1) coul'd be reprodused by standard (C6H6) \n"},
      {fixed, ChangedCurve([](IntCurve& curve) { curve.StoP = 250; }), "STANDART=1-1", 0,
       "Curve (1-1) misses the sector."},
      {"", sound, "SECTOR=R3DIV,<s>,</s>\n<s>\n20 1\n25 1.01\n30 1\n</s>\nSTANDART=1-1", 0,
       "Curve (1-1) reaches beyond the sector function: r 11.468963 - 34.644598 mm, the function 20.000000 - "
       "30.000000 mm.\n"},
      {fixed + "StdBglPolPow=0\n", sound, "STANDART=1-1", 1, "Curve (1-1) too small. \n"},
      {fixed + "StdBglPolPow=2000000000\n", sound, "STANDART=1-1", 1, "Curve (1-1) too small. \n"},
      {fixed + "StdBglPolPow=55\n", sound, "STANDART=1-1", 0,
       "No more data points (61) than variables (62)."},
      {fixed, sound + IntFieldLines(2, farOut), "STANDART=1-1,2-1", 1, "Curve (2-1) can't be scaled"},
      {fixed + "StdMaxIter=2000000000\nStdBglVecNorm=0.0\nStdVarSector=0\n", sound, "STANDART=1-1", 0,
       "No step lowers the functional any more.\n"},
      {fixed + "StdVarSector=0\nStdVarBgl=0\nStdVarScale=0\n", sound, "STANDART=1-1", 0,
       " (Ri=none) (mt=1.0000) (bt=1.0000) \n"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunJob(CurveJob(c.keys, c.curves) + c.line + "\n");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
    EXPECT_THAT(run.report, HasSubstr(c.message));
    // Checked for every case, including those that go on after the fault. The character in front
    // keeps words that merely contain these letters from matching.
    EXPECT_THAT(run.report, Not(ContainsRegex("[ =-]nan")));
  }
}

}  // namespace
}  // namespace gado
