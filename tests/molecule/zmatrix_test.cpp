/*
 * Parses single z-matrix lines, then reads complete fields into molecules and checks parameters,
 * masses and coordinates. A line is classified by the kinds of its tokens, and variables are
 * resolved across the field, wherever they are defined. The field is also checked against the
 * formula and against atoms the molecule already has. On rejection the messages go to the report,
 * ReadFreeZM returns false and the molecule keeps its former state.
 */
#include <gmock/gmock.h>

#include "base/constants.h"
#include "base/count.h"
#include "base/format.h"
#include "molecule/formula.h"
#include "molecule/measure.h"
#include "molecule/zmatrix_field.h"
#include "support/capture.h"
#include "support/molecules.h"

namespace gado {
namespace {

using testing::HasSubstr;

/// What the parser made of a line, in short.
std::string Parsed(const char* line) {
  Capture out;
  // The result is a variant: a variable, an atom card, or neither, in which case the report text
  // is returned.
  const auto parsed = ZmParseLine(out.report, line);
  if (const auto* var = std::get_if<ZmVar>(&parsed)) {
    return Format("%s=%g sigma %g group %d", var->Name.c_str(), var->Value, var->Sigma, var->Group);
  }
  const auto* card = std::get_if<ZmCard>(&parsed);
  if (!card) return out.Text();
  std::string text = Format("%d %s mass %g", card->Num, card->AtSymb.Text().c_str(), card->Mass);
  for (int i = 0; i < card->valueCount; ++i) {
    const ZmValue& value = card->values[i];
    // References are stored from zero and shown from one. Cartesian values thus appear with 0,
    // having no reference atom. A value is shown by its name if it has one, otherwise as a number.
    text += Format(" %d:%s", value.RefAt + 1,
                   (value.ParName.empty() ? Format("%g", value.Par) : value.ParName).c_str());
  }
  return text + (card->Cart ? " cart" : Format(" type %d", card->Typ));
}

TEST(ZMatrix, LinesAreToldApartByTheKindsOfTheirTokens) {
  // Commas separate like spaces, and the reference 010 is octal, hence atom 8. One real number
  // after a symbol is a mass; three values are coordinates, and a fourth in front of them is the
  // mass. The two-letter co with one number is taken as an atom, although rch with a number and
  // group is a variable. Long names are cut to 19 characters.
  const std::pair<const char*, const char*> cases[] = {
      {"H 1 rch 2 ahcc 3 -d120\n", "0 H mass 0 1:rch 2:ahcc 3:-d120 type 0"},
      {"4 C 12.0 1 1.53 2 110.0 3 120.0 -2", "4 C mass 12 1:1.53 2:110 3:120 type -2"},
      {"X,010,1.0,2,r2,2", "0 X mass 0 8:1 2:r2 type 2"},
      {"C 1.2", "0 C mass 1.2 type 0"},
      {"co 1.2", "0 co mass 1.2 type 0"},
      {"C 0.0 yc 1.5", "0 C mass 0 0:0 0:yc 0:1.5 cart"},
      {"2 C 13.0 xc 0.0 1.5", "2 C mass 13 0:xc 0:0 0:1.5 cart"},
      {"rch=1.09 0.01 3", "rch=1.09 sigma 0.01 group 3"},
      {"a_name_of_twenty_two_x 1.09 -1", "a_name_of_twenty_tw=1.09 sigma 0 group -1"},
      {"", ""},
      {"C 0 0 0", ""},
      {"rch 1", ""},
      {"rch 1.0 3 0.1", ""},
      {"H 1 1 2 90.0", ""},
      {"H 1 rch 1", ""},
      {"H 1 b", ""},
      {"C mass 0.0 0.0 0.0", ""},
      {"4 C 12.0 1 1.53 2 110.0 3 120.0 2 0", ""},
      {"4 C 12.0 1 1.53 2 110.0 3 120.0 2 0 x12", " Warning: strange string (x12) in z-matrix. Ignored.\n"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(Parsed(line), expected) << line;
}

TEST(ZMatrix, AVariableIsOneParameterForAllItsLines) {
  // The variable rch is defined between atom lines that use it, and the others after their last
  // use, so names can be resolved only once the field has been read.
  const Molecule mol = ZMatrixMolecule(R"(C
Cl 1 1.78
H 1 rch 2 ahcx
rch 1.09 0.01 1
D 1 rch 2 ahcx 3 d120
H 3.016 1 rch 2 ahcx 3 -d120
ahcx 108.5 0.5 2
d120 120.0)");
  // One bond is the unnamed 1.78 and the other is rch, shared by three lines.
  ASSERT_EQ(Count(mol.zm.bonds), 2);
  EXPECT_EQ(mol.zm.bonds[0].name, "");
  EXPECT_EQ(mol.zm.bonds[1].sigma, 0.01);
  ASSERT_EQ(Count(mol.zm.angles), 1);
  EXPECT_DOUBLE_EQ(mol.zm.angles[0].sigma, 0.5 * kPi / 180);
  EXPECT_EQ(mol.zm.angles[0].group, 2);
  // The uses d120 and -d120 share one parameter; the sign belongs to the line, as the torsion of
  // -120 degrees below shows.
  EXPECT_EQ(Count(mol.zm.dihedrals), 1);
  EXPECT_NEAR(GeomTorsion(4, 0, 1, 2, mol), -2 * kPi / 3, 1e-14);
  // The symbol D brings the mass of deuterium, while the mass written on the H line is kept as
  // given.
  EXPECT_EQ(mol.atoms[3].mass, 2.0141017778);
  EXPECT_EQ(mol.atoms[4].mass, 3.016);
}

TEST(ZMatrix, NumberedCartesianAndRadianFields) {
  const Molecule numbered = ZMatrixMolecule("2 C\n1 N 2 1.5\n3 H 1 1.1 2 90.0");
  // Atoms are stored by their number, so N comes first though its line is second. The frame still
  // starts from C, the atom without references: N lies at x = 1.5 and H stands 1.1 above it.
  EXPECT_EQ(numbered.atoms[0].Z, 7);
  EXPECT_NEAR(length(numbered.atoms[2].r - Vec3{1.5, 1.1, 0}), 0, 1e-15);

  const Molecule cartesian = ZMatrixMolecule("O 0.0 0.0 0.0\nH xh yh 0.0\nH xh -yh 0.0\nxh 0.6\nyh 0.75");
  // Nine coordinates need seven parameters: five zeros, xh used twice, and yh used once with each
  // sign.
  EXPECT_EQ(Count(cartesian.zm.carts), 7);
  EXPECT_EQ(cartesian.atoms[2].r, (Vec3{0.6, -0.75, 0}));

  Capture out;
  Molecule water = MoleculeFor(kWaterZMatrix);
  Settings settings;
  settings.AngleUnits = AngleUnit::Radian;
  // The field that the default settings accept is refused when its angle counts as radians; the
  // next one gives 1.8 radians and is read.
  EXPECT_FALSE(ReadFreeZM(out.report, settings, water, out.dir.Field(kWaterZMatrix)));
  EXPECT_TRUE(ReadFreeZM(out.report, settings, water, out.dir.Field("O\nH 1 1.0\nH 1 1.0 2 1.8\nspare 1.0")));
  EXPECT_NEAR(GeomAngle(1, 0, 2, water), 1.8, 1e-15);
  EXPECT_THAT(out.Text(), HasSubstr("  Warning! Variable \"spare\" not used in Zm. (Ignored) \n"));
}

TEST(ZMatrix, AFormulaMayNameAnElementTwice) {
  Capture out;
  Molecule mol = MoleculeFor(kEthaneZMatrix);
  // C and H each occur twice in this formula, and their counts must add up to C2H6 to agree with
  // the z-matrix.
  mol.formula = "CH3CH3";
  MolParseFormula(mol);
  EXPECT_TRUE(ReadFreeZM(out.report, {}, mol, out.dir.Field(kEthaneZMatrix))) << out.Text();
}

TEST(ZMatrix, ARejectedFieldSaysWhyAndChangesNothing) {
  // The variable start has three of the four atoms of ammonia and last has the fourth, so a case
  // can spoil one line and keep the rest valid.
  const std::string start = "N\nH 1 1.0\nH 1 1.0 2 107.0\n", last = "H 1 1.0 2 107.0 3 115.0\n";
  // Several errors may be gathered before the field is refused: H without a bond counts as length
  // 0 and is reported along with the bad variable and angle. A straight angle of 180 is allowed,
  // so 180.0000001 tests the limit from just above. Bonds of 1.0 and 1.0 cannot span 2.1. A minus
  // sign is accepted for a dihedral variable but not for a bond, and a name may not serve both an
  // angle and a dihedral.
  const std::pair<std::string, const char*> cases[] = {
      {"# N\nnothing", "  No atoms found in Zm.\n"},
      {start + last + "r1 1.0\nr2 1.0\nr2 1.0\nr1 1.0",
       "Name [r1] is not unique. (1,4 lines of second half Zm)"},
      {start,
       "   AtSymb/Expected/Found \n    N       1       1 \n    H       3       2 \n   Incorrect number"},
      {start + last + "r1 1.0 1.0e300 1", "Bad sigma of r1 (1e+300)"},
      {start + last + "X 1.0 1.0 1.0", "z-matrix (5) do not correspond to initialized early number (4)"},
      {"1 N\n2 H 1 1.0\n5 H 1 1.0 2 107.0\n" + last, "Atom in 3 line have incorrect number (5)."},
      {"1 N\n2 H 1 1.0\n2 H 1 1.0 2 107.0\n4 " + last, "Atom number 2 is given twice."},
      {start + "H 1 1.0 2 107.0 3 107.0 5", "String 4 in Zm have incorrect type(5)."},
      {start + "H 1 1.0 2 107.0 5 115.0", "Reference atom 5 in 4 line of Zm does not exist."},
      {start + "H 0 1.0 2 107.0 3 115.0", "Reference atom 0 in 4 line of Zm does not exist."},
      {start + "H 1 1.0 2 107.0", "Atom in 4 line of Zm needs 3 reference atoms."},
      {"N\nH 1 1.0\nH 1 1.0 2 107.0 1\n" + last, "Atom in 3 line of Zm is too early for type 1."},
      {"N\nH 1 -r\nH 1 1.0 2 107.0\nr 1.0\n" + last, "Parameter (-r) in 2 line of Zm not found(1')."},
      {"N\nH 1 1.0\nH 1 1.0 2 rhh 2\n" + last, "Parameter (rhh) in 3 line of Zm not found(5')."},
      {start + "H 1 1.0 2 107.0 3 -d1", "Parameter (d1) in 4 line of Zm not found(8')."},
      {start + "H 1 1.0 2 1.6 3 -d1 4", "Parameter (-d1) in 4 line of Zm not found(20')."},
      {start + "H 0.0 -yh 1.0", "Parameter [yh] in Z-matrix was not found."},
      {start + "H 1 1.0 2 a1 3 a1\na1 107.0",
       "Parameter (a1) in 4 line of Zm is already used for another kind"},
      {start + "H -1.0 1 1.0 2 107.0 3 115.0", "Atom mass (-1.000000) incorrect."},
      {"N\nH\nH 1 r 2 200.0\nr -1.0\n" + last,
       "Bad bond length  (0.000000)\n   Bad bond length r (-1.000000)\n   Bad bond angle  (200.000000000000000)\n"
       "   Z-"},
      {"N\nH 1 -1.1\nH 1 1.0 2 180.0000001\nH 1 1.0 2 107.0 3 360.0\n",
       "Bad bond length  (-1.100000)\n   Bad bond angle  (180.000000099999994)\n"
       "   Bad dihedral angle  (360.000000)\n   Z-"},
      {start + "H 1 1.0 2 180.5 3 115.0", "Bad bond angle  (180.500000000000000)"},
      {start + "H 1 1.0 2 107.0 3 -360.0", "Bad dihedral angle  (-360.000000)"},
      {"N\nH 1 r1\nH 1 1.0 2 107.0\n" + last + "r1 1.0 0.01 99999999999",
       "Integer (99999999999) beyond 32 bits in z-matrix line: r1 1.0 0.01 99999999999\n"},
      {"N\nH 1 1.0\nH 1 1.0 2 2.1 2\n" + last, "The distances in 3 line of Zm form no triangle."},
      {start + "H 1 1.0 2 2.1 3 115.0 4", "The distances in 4 line of Zm form no triangle."},
      {"H\nN 1 1.0\nH 2 1.0 1 107.0\n" + last,
       "Different atom 2 in z-matrix (N ) and initialized before (H )."},
  };
  // The three bonds share the variable r, so this molecule has a single bond parameter. The count
  // of 1 after a rejection shows that its z-matrix was not replaced.
  const Molecule before = ZMatrixMolecule("N\nH 1 r\nH 1 r 2 106.0\nH 1 r 2 106.0 3 106.0 1\nr 1.012");
  for (const auto& [field, message] : cases) {
    Capture out;
    // A fresh copy for each case keeps one rejected field from influencing the next.
    Molecule mol = before;
    EXPECT_FALSE(ReadFreeZM(out.report, {}, mol, out.dir.Field(field))) << field;
    EXPECT_THAT(out.Text(), HasSubstr(message));
    EXPECT_THAT(out.Text(), testing::EndsWith("  Z-matrix check error.\n"));
    EXPECT_EQ(Count(mol.zm.bonds), 1);
    EXPECT_EQ(mol.atoms[3].r, before.atoms[3].r);
  }
}

TEST(ZMatrix, AtomsBeyondTheFormulaAreRejected) {
  // The symbol cl is unknown because of its case. Cl is a known element, but water has no place
  // for it.
  const std::pair<const char*, const char*> cases[] = {
      {"cl 1.0 1.0 1.0", "  Anknown Z-Matrix Atom cl "},
      {"Cl 1.0 1.0 1.0", "  Incorrect number of real atoms.\n"},
  };
  for (const auto& [line, message] : cases) {
    Capture out;
    Molecule mol = MoleculeFor(kWaterZMatrix);
    EXPECT_FALSE(ReadFreeZM(out.report, {}, mol, out.dir.Field(kWaterZMatrix + line)));
    EXPECT_THAT(out.Text(), HasSubstr(message));
  }
}

}  // namespace
}  // namespace gado
