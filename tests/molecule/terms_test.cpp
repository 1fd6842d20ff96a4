/*
 * Parses lines of electron diffraction terms and follows them into a molecule, where distances
 * come from the line or from the geometry. Corrections are subtracted from geometric distances,
 * and changed bonds reach the terms through MolCalcGedTerms. Rejected fields must keep the earlier
 * terms, while an incomplete set of amplitudes ends the job. Readiness is asked again after the
 * molecules are replaced, since it belongs to the current ones.
 */
#include "molecule/terms.h"

#include <gmock/gmock.h>

#include "molecule/parameters.h"
#include "molecule/term_lines.h"
#include "support/capture.h"
#include "support/dynamic_job.h"
#include "support/loaded_job.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;

/// O1, a dummy atom, and H3 and H4 at a right angle, 1.0 and 0.75 Angstrom from O1.
std::string Water() {
  // The distance r1 is a variable in group 4. The right angle at O1 makes H3-H4 equal to 1.25,
  // from 1.0 and 0.75.
  return MoleculeM("formula=H2O") +
         WithField("ZMATRIX=M,FREEZM", "z", "O\nX 1 1.0\nH 1 r1 2 90.0\nH 1 0.75 2 90.0 3 90.0\nr1 1.0 4\n");
}

std::string Freeu(const std::string& lines) { return WithField("AMPLITUDES=M,FREEU", "u", lines); }

// A dash stands in place of the distance, which is then taken from the geometry; the two numbers
// after it are amplitude and correction.
const std::string kAmplitudes = "O1 H3 - 0.07 0.002\nH4 O1 - 0.08 0.003\nH3 H4 - 0.11 -0.01\n";

TEST(TermLines, TakeTheirOptionalValuesByKind) {
  const auto optional = [](const TermLine& line) {
    return std::tuple(line.term.a, line.term.Gr, line.term.Gu);
  };
  const std::string start = "C1 Cl12 1.7 0.05 0.001 ";
  // A single trailing integer is Gr for GTRM but Gu for FREEU, as the line with 4 shows. An
  // unreadable Gr still lets Gu through, whereas an unreadable value in the place of a ends the
  // optional part.
  EXPECT_THAT(optional(GtrmParseLine(start + "2")), FieldsAre(0, 2, 0));
  EXPECT_THAT(optional(GtrmParseLine(start + "0.1 2 3")), FieldsAre(0.1, 2, 3));
  EXPECT_THAT(optional(GtrmParseLine(start + "0.1 x 3")), FieldsAre(0.1, 0, 3));
  EXPECT_THAT(optional(GtrmParseLine(start + "x 2 3")), FieldsAre(0, 0, 0));
  EXPECT_THAT(optional(FreeuParseLine(start + "4")), FieldsAre(0, 0, 4));
  EXPECT_THAT(optional(FreeuParseLine(start + "0.1 4")), FieldsAre(0.1, 0, 4));
  // A minus sign starts a new number even without a space, so 0.2-0.001 is two values and the
  // second is the correction. The group 010 is read as decimal ten.
  EXPECT_THAT(ShrinkuParseLine(" 7 C1 Cl12 1.7 0.05 0.1 0.2-0.001 010\n").term,
              FieldsAre(0, 0, 1.7, 0.05, -0.001, 0, 0, 10));
}

TEST(TermLines, TellWhatIsWrongByACode) {
  // Each row holds the codes from GTRM and FREEU, with 0 for an accepted line. FREEU accepts a
  // distance without a decimal point, and its codes for the next two numbers are one lower: 11 and
  // 12 against 12 and 13. The eleven-digit group does not fit in 32 bits.
  const std::tuple<const char*, int, int> cases[] = {
      {" \n", 4, 4},
      {"C1 C2 1.0 1.0", 8, 8},
      {"Q1 C2 1.0 1.0 1.0", 9, 9},
      {"C1 C 1.0 1.0 1.0", 10, 10},
      {"C1 C2 1 1.0 1.0", 11, 0},
      {"C1 C2 1.0 1 1.0", 12, 11},
      {"C1 C2 1.0 1.0 0", 13, 12},
      {"C1 C2 1.0 1.0 1.0 1 1", 0, 13},
      {"C1 C2 1.0 1.0 1.0 1.0 x", 0, 14},
      {"C1 C2 1.0 1.0 1.0 x", 0, 15},
      {"C1 C2 1.0 1.0 1.0 1.0 99999999999", 14, 14},
      {"C1 C2 1.0 1.0 1.0 99999999999", 14, 15},
  };
  for (const auto& [line, gtrm, freeu] : cases) {
    EXPECT_EQ(GtrmParseLine(line).error, gtrm) << line;
    EXPECT_EQ(FreeuParseLine(line).error, freeu) << line;
  }
}

TEST(Terms, FollowTheGeometryLessTheirCorrections) {
  // RENUM=1-3 exchanges the two numbers in the lines after it: O3 means atom 1 and H1 means atom
  // 3. The closing RENUM must leave the lines already read as they are.
  LoadedJob loaded(
      Water() + Freeu("RENUM=1-3\nO3 H1 - 0.07 0.002\nH4 O3 - 0.08 0.003\nH1 H4 - 0.11 -0.01\nRENUM 3-1\n"));
  Molecule& mol = loaded.job.molecules[0];
  // The longest term is H3-H4, 1.25 less a correction of -0.01, which gives 1.26.
  EXPECT_NEAR(MolMaxTermR(mol), 1.25 + 0.01, 1e-12);
  EXPECT_EQ(GtermAmpl(mol, 0, 3), 0.08);
  // The order of the atoms in a pair does not matter. A pair without a term, such as that with the
  // dummy atom below, has a correction of 0.
  EXPECT_EQ(GtermCorr(mol, 2, 0), 0.002);
  EXPECT_EQ(GtermCorr(mol, 1, 0), 0);

  // The terms show the new bond after MolCalcGedTerms has run. H3-H4 becomes the root of 1.8² +
  // 0.75², which is 1.95.
  MolSetPrm(mol, PrmType::Bond, *MolFindZmPrm(mol, std::array{0, 2}), 1.8);
  MolCalcGedTerms(loaded.job.report, mol);
  EXPECT_NEAR(mol.terms[0].ra, 1.8 - 0.002, 1e-12);
  EXPECT_NEAR(mol.terms[2].ra, 1.95 + 0.01, 1e-12);
}

TEST(Terms, StayAsTheyWereAfterARejectedField) {
  // Two valid lines with other values come first, so that a reader storing terms as it goes would
  // show 0.5 instead of 0.07 after the third line fails.
  const std::string two = "O1 H3 - 0.5 0.5\nH4 O1 - 0.5 0.5\n";
  const std::pair<std::string, std::string> cases[] = {
      {"\nH3 H4 - 0.5 0.5\n", "Expected 3, but found 4. \n   Or may be blank lines present?\n"},
      {"H3 H4 - 0.5\n", "   Incorrect GED term string (ret=8).\n ...Err\n"},
      {"H3 H4 - 1.0e300 0.5\n", "Value (1e+300) in GED term 3 is out of range."},
      {"H3 H5 - 0.5 0.5\n", "Atom number (5) incorrect."},
      {"H3 H3 - 0.5 0.5\n", "Atom pare (3-3) incorrect."},
      {"H3 O4 - 0.5 0.5\n", "Atom 4 name (O ) incorrect."},
      {"RENUM=0-2\n", "RENUM>  Bad pair:   0 ->   2 \n   Invalid RENUM command (ret=10)"},
      {"RENUM=2\n", "Invalid RENUM command (ret=9)"},
  };
  for (const auto& [rest, message] : cases) {
    LoadedJob loaded(Water() + Freeu(kAmplitudes));
    loaded.Run(Freeu(two + rest));
    EXPECT_THAT(loaded.Text(), HasSubstr(message));
    EXPECT_EQ(loaded.job.molecules[0].terms.at(0).l, 0.07) << rest;
  }
  // H3 O1 repeats the first pair in reverse. The number of lines is right, yet H3-H4 has no
  // amplitude, and this ends the job instead of rejecting the field.
  EXPECT_EQ(FatalMessage([&] { LoadedJob(Water() + Freeu(two + "H3 O1 - 0.5 0.5\n")); }),
            "Amplitude for term H 3-H 4 not found. (M)");
}

TEST(Terms, GiveAMoleculeWithoutGeometryItsAtoms) {
  const auto gtrm = [](const std::string& labels) {
    return WithField("GEDTERMS=M,GTRM", "t", labels + " 1.27 0.07 0.0\n");
  };
  LoadedJob loaded(MoleculeM("formula=DCl"));
  Molecule& mol = loaded.job.molecules[0];
  // None of these labels may create atoms: number 0, number 3 in a molecule of two, and a symbol
  // in the wrong case.
  for (const char* labels : {"D0 Cl2", "D1 Cl3", "D1 CL2"}) loaded.Run(gtrm(labels));
  EXPECT_TRUE(mol.atoms.empty());

  loaded.Run(gtrm("Cl2 D1"));
  MolCalcGedTerms(loaded.job.report, mol);
  EXPECT_EQ(MolMaxTermR(mol), 1.27);
  // Atoms are placed by the number in their label, so D1 comes first although the line names Cl2
  // before it.
  EXPECT_NEAR(mol.atoms.at(0).mass, 2.0141, 1e-4);
  EXPECT_EQ(mol.atoms.at(1).Z, 17);

  // These amplitudes bring no distance, and there is no geometry to take it from.
  loaded.Run(Freeu("D1 Cl2 1.27 0.07 0.0\n"));
  EXPECT_EQ(FatalMessage([&] { TermChk(mol); }), "TermChk> Error: Geometry info for (M) is not ready.");
}

TEST(Terms, OfNewMoleculesAreNotReadyBecauseTheOldOnesWere) {
  LoadedJob loaded(Water() + Freeu(kAmplitudes));
  // A lambda, because the list of molecules changes between the calls and has to be examined anew.
  const auto ready = [&] { return MolGedModelReady(loaded.job.report, loaded.job.molecules); };
  EXPECT_FALSE(ready());
  loaded.Run("GF=M,AUTO,0.05\n");
  EXPECT_TRUE(ready());
  loaded.Run(Water());
  EXPECT_THAT(loaded.Text(), HasSubstr("Warning! All molecules will be destroyed.\n"));
  EXPECT_FALSE(ready());
}

}  // namespace
}  // namespace gado
