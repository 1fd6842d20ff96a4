/*
 * Runs whole jobs and searches their reports for point groups, wavenumbers, force fields and
 * thermodynamic functions. Jobs built here start from Declare, which introduces a molecule M, and
 * go on with data fields from Field and the commands that use them; the order matters, since a
 * command sees only what earlier lines have set up. Two tests run the vibrations example instead,
 * one of them with lines inserted into its job. The reports are compared as text, blanks included,
 * so a changed column width in the program shows up here.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#include "support/dynamic_job.h"
#include "support/files.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::HasSubstr;

// The molecule is always called M, the name that the commands in the tests have to use. It gets a
// formula but no geometry.
std::string Declare(const std::string& formula) {
  return BaseField("molecules = M\n") + "<M>\nformula = " + formula + "\n</M>\n";
}

// The command comes without its tags, and lines without a last line end, as both are added here.
// MOLXYZ=M,XYZGADO with the tag x thus becomes a command line that ends in the two x tags,
// followed by the tagged lines.
std::string Field(const std::string& command, const std::string& tag, const std::string& lines) {
  return command + ",<" + tag + ">,</" + tag + ">\n<" + tag + ">\n" + lines + "\n</" + tag + ">\n";
}

// Each number equals its position, so a printed value tells which element of the data it came
// from. The separator also follows the last number, and a line ends after every tenth.
std::string Counting(int count, char separator) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += std::to_string(k) + '.' + separator + (k % 10 == 0 ? "\n" : "");
  return text;
}

// The wavenumbers are the roots of the two quadratic equations of a pyramidal XY3 molecule, with the valence
// force constants that the example names. The entropy is that of the JANAF tables, whose chlorine is the
// natural mixture and so a little heavier.
TEST(SymmetryJobs, TheExampleGivesGroupWavenumbersAndEntropy) {
  const std::string report = RunExample(TempDir(), "vibrations").report;
  // The group C3v has six operations: the identity, two rotations and three mirror planes. The
  // inverse rotation, listed sixth, is the secondary one.
  EXPECT_THAT(report, HasSubstr(" Total 5 primary and 1 secondary symmetry elements.\n Point group: C3v \n"));
  EXPECT_THAT(report, HasSubstr("     6      (C3)^(-1)    0.00e+00     3       S\n"));
  // The numbering of the wavenumbers starts again in each block, so those of E have to be sought
  // from its heading on.
  const std::string e = From(report, "Block: E");
  EXPECT_NEAR(NumbersAfter(report, "Freq[1]=").at(0), 515.065, 0.002);
  EXPECT_NEAR(NumbersAfter(report, "Freq[2]=").at(0), 258.336, 0.002);
  EXPECT_NEAR(NumbersAfter(e, "Freq[1]=").at(0), 503.992, 0.002);
  EXPECT_NEAR(NumbersAfter(e, "Freq[2]=").at(0), 186.033, 0.002);
  EXPECT_NEAR(NumbersAfter(From(report, "Total values:"), "\n S ").at(0), 311.68, 0.3);
}

// A report in the principal frame leaves the molecule in the axes of its force field, before the field is
// read and after.
TEST(SymmetryJobs, APrincipalFrameReportChangesNoWavenumber) {
  const std::filesystem::path example = SourceDir() / "examples" / "vibrations";
  const std::string plain = RunExample(TempDir(), "vibrations").report;
  const auto results = [](const std::string& report) {
    const std::string after = From(report, " Block:");
    // Up to the closing block, whose clock may have turned a second in between.
    return std::regex_replace(after.substr(0, after.find(" *****")), std::regex("[0-9.]+ sec"), "");
  };
  for (const char* before : {"\nF2C=", "\nVIBINTC="}) {
    const TempDir dir;
    std::filesystem::copy(example / "pcl3.fc", dir.Path());
    std::string job = ReadFile(example / "vibrations.job");
    // The marker begins with the line end of the line before, so one is added to insert at the
    // start of the command's own line.
    job.insert(job.find(before) + 1, "PRINT=XYZ,PCl3\n");
    job.insert(job.find("  molecules"), "  PrintMainInertXYZ = 1\n");
    const std::string report = RunJob(dir, job).report;
    // Without this check the comparison below would also pass if the inserted lines had no effect.
    EXPECT_THAT(report, HasSubstr("in principal axes"));
    EXPECT_EQ(results(report), results(plain)) << before;
  }
}

TEST(SymmetryJobs, ForceFieldsArePrintedInTheirLayouts) {
  // Four atoms have 12 coordinates, so the lower triangle of the quadratic field holds 12*13/2 =
  // 78 numbers and the cubic field 12*13*14/6 = 364. In the cubic one, element (7,7,6) comes after
  // the 56 of the first six blocks and 21 of its own, as number 56+21+6 = 83.
  const std::string archive = "NImag=0||" + Counting(78, ',') + "||0.||" + Counting(364, ',');
  const std::string report =
      RunJob(Declare("H2O2") + "PRINT=MATRIXF2C,M\nPRINT=F3CGAUSS,M\n" +
             Field("F2C=M,ARCHGAUSSIAN", "a", archive) +
             "F3C=M,ARCHGAUSSIAN,<a>,</a>\nPRINT=MATRIXF2C,M\nPRINT=SHRINKF2C,all\nPRINT=F3CGAUSS,M\n")
          .report;
  for (
      const char* text : {
          "\nM> Could't print force field, data not found.\nM> Could't print cubic force field",
          "  74.000000  75.000000 \n \n  55.000000 \n  65.000000  66.000000 \n",
          "-\n   1.00000000   2.00000000   3.00000000   4.00000000   5.00000000 \n   6.00000000 ",
          " \n   76.00000000   77.00000000   78.00000000 \n -",
          " K=   2 block:\n              1             2\n     1  2.000000e+00\n     2  3.000000e+00  4.0",
          "\n              6             7\n     6  7.700000e+01\n     7  8.300000e+01  8.400000e+01\n K=   8",
      }) {
    EXPECT_THAT(report, HasSubstr(text));
  }
}

TEST(SymmetryJobs, LongRowsOfSymmetryCoordinatesAreFolded) {
  std::string coords, rows;
  for (int i = 0; i < 12; ++i) {
    coords += "stretch 1 2\n";
    // The line ends after the diagonal element and not after the row, so a row of the matrix runs
    // over two lines of the job.
    for (int j = 0; j < 12; ++j) rows += i == j ? " B2u -2\n" : " 0";
  }
  const RunResult run =
      RunJob(Declare("HF") + Field("MOLXYZ=M,XYZGADO", "x", "H 0.0\nF 0.92") +
             Field("VIBINTC=M,INTCGADO", "c", coords) + Field("SYMCOORDS=M,MATRIX", "s", rows) +
             "PRINT=SYMCOORDS,M\nVIBPBM=DIRECT,M\n");
  // Ten coefficients fit on a line, and the other two are set below them. The factor 0.5 is
  // 1/sqrt((-2)^2), which normalizes the row.
  EXPECT_THAT(run.report, HasSubstr("\n 12  B2u 5.00000000e-01  0  0  0  0  0  0  0  0  0  0\n" +
                                    std::string(22, ' ') + "  0 -2\n -"));
  // Twelve copies of one stretch are linearly dependent, so the vibrational problem cannot be
  // solved and the job fails, but only after the coordinates have been printed.
  EXPECT_THAT(run.report, HasSubstr("Catastrophe in Vib"));
  EXPECT_EQ(run.exitCode, 1);
}

TEST(SymmetryJobs, FaultyLinesAreReportedAndTheJobGoesOn) {
  const std::pair<const char*, const char*> cases[] = {
      {"CALCTHERMO=1", "Incorrect CALCTHERMO syntax."},
      {"CALCTHERMO=STAT,N", "Molecule name (N) in CALCTHERMO input field incorrect."},
      {"VIBPBM=DIRECT", "Incorrect VIBPBM=DIRECT syntax."},
      {"VIBPBM=DIRECT,N", "Molecule name (N) in VIBPBM command incorrect."},
      {"F3C=M,FREEFC,job", "Bad F3C string. (incorrect field type=FREEFC)."},
      {"F2C=M,FREEFC,job", "Can't init F2k matrix for M. Number of atoms (1) incorrect."},
      {"THERMOFREQ=M,SIMPFREQ,nothing", "Error while open file nothing"},
      {"SYMCOORDS=M,MATRIX,job", "The set of internal coordinates is not defined."},
      {"PRINT=SYMCOORDS", "Bad PRINT=SYMCOORDS string. (molecule name not found)."},
  };
  // All the faulty lines share one job, so each message also shows that the lines before it did
  // not end the run. Only M is declared, which makes N an unknown name.
  std::string job = Declare("Ar") + "VIBPBM=INVERSE,M\n";
  for (const auto& [line, message] : cases) job += std::string(line) + "\n";
  const RunResult run = RunJob(job);
  EXPECT_EQ(run.exitCode, 0);
  for (const auto& [line, message] : cases) EXPECT_THAT(run.report, HasSubstr(message));
}

// Cis peroxide keeps a two-fold axis and a mirror plane, trans peroxide an inversion centre.
TEST(SymmetryJobs, ARecordWithoutPlacedAtomsIsPassedOverWithAMessage) {
  // M has the pseudoconformers P1 at 0 degrees and P2 at 180. Symmetry is reported for each of
  // them, and CALCTHERMO refuses M itself but accepts P2.
  const RunResult dynamic = RunJob(DynamicPeroxide({0, 180}, "") +
                                   "PRINT=SYMMETRY,all\nCALCTHERMO=STAT,M\nCALCTHERMO=STAT,P2\nSTOP\n");
  EXPECT_EQ(dynamic.exitCode, 0);
  EXPECT_THAT(From(dynamic.report, " P1> Symmetry"), HasSubstr("Point group: C2v \n"));
  EXPECT_THAT(From(dynamic.report, " P2> Symmetry"),
              HasSubstr("Point group: C2h \n\n M is dynamic: its pseudoconformers have the symmetry.\n\n"
                        " M is dynamic: name one of its pseudoconformers in CALCTHERMO.\n"));
  EXPECT_THAT(dynamic.report, HasSubstr("Thermodynamic functions for molecule: P2 \n"));

  // The terms give three distances but place no atoms, so both commands have to answer with a
  // message, and the job still ends normally.
  const RunResult terms = RunJob(Declare("OH2") +
                                 Field("GEDTERMS=M,GTRM", "t",
                                       "H2 O1 0.96 0.07 0.0\nH3 O1 0.96 0.07 0.0\n"
                                       "H3 H2 1.52 0.1 0.0") +
                                 "PRINT=SYMMETRY,M\nCALCTHERMO=STAT,M\nSTOP\n");
  EXPECT_EQ(terms.exitCode, 0);
  EXPECT_THAT(terms.report, HasSubstr(" Symmetry information for molecule M is inaccessible\n"
                                      "          since geometry was not initialized.\n\n"
                                      " Molecule (M) geometry is not ready.\n"));
}

}  // namespace
}  // namespace gado
