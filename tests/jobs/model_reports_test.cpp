// The reports of molecules, terms and potentials, through the real program.

#include <gmock/gmock.h>

#include "support/dynamic_job.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::HasSubstr;
using testing::Not;

// The atom pairs come in no sorted order, and the third line stops after three numbers. The
// listing below must show zeros in the columns it leaves out.
const std::string kTerms =
    "Cl2 Cl3 2.5 0.065 0.003 0.5 4 5\nO1 Cl2 1.7 0.05 -0.001 1.5 0 6\nCl3 O1 1.6 0.04 0.0\n";

std::string ReportOfOxide(const std::string& commands) {
  return RunJob(MoleculeM("formula=OCl2\namount=0.5", "FurTermDif=0.15") +
                WithField("GEDTERMS=M,GTRM", "t", kTerms) + commands)
      .report;
}

// The expected contributions agree with the product of the atomic numbers over the distance: 8 *
// 17 / 1.7 = 80 for O1 Cl2 and 17 * 17 / 2.5 = 115.6 for Cl2 Cl3. The amount of 0.5 halves them to
// 40 and 57.8. No molecule is called N, so the last command has to give the message about the
// name.
TEST(TermReports, ListTheTermsAndTheirContributions) {
  const std::string report = ReportOfOxide(
      "PRINT=VIBR,M\nPRINT=TERMS,all\nPRINT=FURTERMS,M\nPRINT=GRAPHTERMS,M\nPRINT=FURTERMS,N\n");
  for (
      const char* lines : {
          "\n    2    U(O1,Cl2)           1.7000    0.050000   -0.001000   1.500000      6   \n",
          "-\n  Cl3  O1    1.600000    0.040000    0.000000   0.000000        0       0    \n  O1   Cl2   1.7",
          " M(50.00%)> List of the terms with contributions. \n",
          "\n   1.700000      40.000000        O1   Cl2\n   2.500000      57.800000       Cl2   Cl3\n",
          "\n   1.700000      80.000000        O1   Cl2        M         2\n   1.700000       0.000000  ",
          "\n   3.000000       0.000000                     \n -",
          "Bad PRINT=FURTERMS string. (incorrect molecule name).\n",
      }) {
    EXPECT_THAT(report, HasSubstr(lines));
  }
}

// A field of one type is printed, fed back as the other type and printed again; both printouts
// must agree to the character.
TEST(TermReports, SortedAmplitudesReadBackAsAField) {
  const std::string start =
      MoleculeM("formula=OCl2") + WithField("ZMATRIX=M,FREEZM", "z", "O\nCl 1 1.7\nCl 1 1.6 2 111.0\n");
  const auto printedField = [&](const std::string& type, const std::string& lines) {
    const std::string report =
        RunJob(start + WithField("AMPLITUDES=M," + type, "u", lines) + "PRINT=RSORTU,M\n").report;
    // Cuts the printed field out of the report, from the first line that begins with a semicolon
    // up to the closing tag, so it can serve as input again.
    return From(report.substr(0, report.find("</M>")), "\n;");
  };
  const std::string field = printedField(
      "SHRINKU",
      "1 Cl2 Cl3 2.5 0.065 0 0 0.003 5\n2 O1 Cl2 1.7 0.05 0 0 -0.001\n3 Cl3 O1 1.6 0.04 0 0 0 0\n");
  // The distance printed is 1.7 less the -0.001 given with it, which makes 1.701.
  EXPECT_THAT(field, HasSubstr("\nO1   Cl2    1.701000    0.050000   -0.001000   0.000000      0   \n"));
  // The cut begins with the line break before the semicolon; substr(1) drops it from the input.
  EXPECT_EQ(printedField("FREEU", field.substr(1)), field);
}

TEST(ModelReports, ShowADynamicMolecule) {
  const std::string report =
      RunJob(DynamicPeroxide({0, 180}, "pcnum=3\nDynRelaxPln=2\nisotopmols=I\nExpRotB=25.5\nErrRotB=0.01",
                             "debug=2\nPotEUnits=kcal\nWplot=4\nHplot=3") +
             WithField("POTENTIAL=M,PTL1", "v", "0 3.0\n90 1.0\n180 3.0\nPOTCOEFG=3-9\n") +
             "PRINT=INFO\nPRINT=PARAMS,all\nPRINT=POTENTIAL,M\nPLOT=POTENTIAL,all\n")
          .report;
  for (
      const char* lines : {
          " PlnPower = 1 \n a + b*x^1  \n        rOO:[err ",
          "    Base pseudoconformers: [P1,P2] \n    Total pseudoconformers: 3 \n",
          // 1 / (1 + 2 exp(-8.368 / RT))
          "     [M_addpsc3]\n      Brutto: H2O2 \n      Singularity: 1 \n      X: 0.935984 \n",
          "ExpB=   25.500000(1.000e-02)  De=    0.000000 \n",
          "     [I]\n      Brutto: H2O2 \n        TeoA=",
          " P2(3.20)> Z-matrix parameters (Angstroms and Degrees):\n",
          "\n  a1     100.00000000       0.00000000\n tau     180.00000000       0.00000000        -1\n",
          "\n   1.570796       0.000000           0.000000  \n   3.141593       8.368000           8.368000  \n",
          "optimized) \n -----\n #   #\n      \n  * * \n   #  \n -----\n",
      }) {
    EXPECT_THAT(report, HasSubstr(lines));
  }
  // A twofold term V2 / 2 * (1 - cos 2x) is zero at 0 and 180 degrees and equals V2 at 90. A
  // middle that lies 8.368 below the ends therefore matches V2 = -8.368.
  EXPECT_THAT(NumbersAfter(report, "   V2="), testing::ElementsAre(testing::DoubleNear(-8.368, 1e-12), 9));
  // The bracketed name is expected above; only the form followed by a parenthesis must be absent.
  EXPECT_THAT(report, Not(HasSubstr("M_addpsc3(")));
}

TEST(ModelCommands, EndTheJobOnAPotentialForAPartOrPseudoconformersLeftUnused) {
  const std::pair<std::string, std::string> cases[] = {
      {DynamicPeroxide({0, 180}, "") + "POTENTIAL=P1,PTL1,a,b\n", "(P1) in POTENTIAL has incorrect type!"},
      {MoleculeM("formula=N2") + "POTENTIAL=M,PTL2,a,b\n", "(incorrect field type=PTL2)"},
      {MoleculeM("formula=N2\npsconfs=A") + "STOP\n", "M> A static molecule has no pseudoconformers"},
  };
  // Each case is a job of its own, because the first error ends the run with exit code 1.
  for (const auto& [text, message] : cases) {
    const RunResult run = RunJob(text);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.report, HasSubstr(message));
  }
}

}  // namespace
}  // namespace gado
