/*
 * Feeds small text fields to ReadXYZ and ReadIntCoords and compares what comes out with values
 * worked out by hand. Accepted fields are checked through the atoms, Z-matrix parameters or
 * coordinate list they produce. Rejected ones are checked through the report text, the last word
 * on the screen and the state left behind. A Capture supplies both the report and the directory
 * where the field is written.
 */
#include <gmock/gmock.h>

#include "base/constants.h"
#include "base/count.h"
#include "molecule/int_coords_field.h"
#include "molecule/xyz_field.h"
#include "support/capture.h"
#include "support/molecules.h"

namespace gado {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// Cards go to the place their number names, so the order 3, 1, 4, 2 comes out sorted. Four values
// after the symbol are mass, x, y, z. With fewer, they are coordinates and the absent ones are 0,
// so "1 O 1.2" lies at (1.2, 0, 0).
TEST(XyzField, CardsGiveNumberMassAndAsManyCoordinatesAsTheyHave) {
  const Molecule mol =
      XyzMolecule("# a comment\n3 C 13.5 0.0 0.0 1.0\n1 O 1.2\n4 X 1.0 2.0 3.0\n2 D 0.5 0.25\n");
  EXPECT_EQ(mol.atoms[0].r, (Vec3{1.2, 0, 0}));
  EXPECT_EQ(mol.atoms[1].mass, 2.0141017778);
  EXPECT_EQ(mol.atoms[2].mass, 13.5);
  EXPECT_EQ(mol.atoms[2].r, (Vec3{0, 0, 1}));
  EXPECT_TRUE(MolIsDummy(mol, 3));
  EXPECT_EQ(mol.atoms[3].mass, 0);
}

TEST(XyzField, ARejectedFieldSaysWhyAndChangesNothing) {
  // Once one card is numbered, a card without a number counts as number 0. Without numbers, the
  // cards must follow the atom order of the water Z-matrix, so H before O is refused although the
  // formula matches.
  const std::pair<const char*, const char*> cases[] = {
      {"; nothing", "  No atoms found.\n"},
      {"O 0.0\n\n", " Err(1) card> \n"},
      {"Ox 0.0", " Err(4) card> Ox 0.0 \n"},
      {"1 2", " Err(5) card>"},
      {"O 1.0 1.0 1.0 1.0 1.0", " Err(6) card>"},
      {"O 0.0,0.0,0.0", " Err(7) card>"},
      {"1", " Err(101) card>"},
      {"O -16.0 0.0 0.0 0.0", " Atom mass (-16.000000) incorrect. \n"},
      {"O 1.0e308 0.0 0.0 0.0", "Atom mass (1000"},
      {"O 1.0e200", " Coordinates out of range in card>"},
      {"O\n2 H 1.0\n4 H 2.0", "number 0 in card 1 \n   Incorrect atom number 4 in card 3 \n"},
      {"1 O\n2 H 1.0\n2 H 2.0", "  Atom number 2 is given twice.\n"},
      {"o\nH 1.0\nH 2.0",
       "XYZ field.\n  AtSymb/Expected/Found \n    O       1       0 \n    H       2       2 \n"},
      {"O\nH 1.0\nH 2.0\nC 3.0", "  Atom C in card 4 is not in the formula.\n"},
      {"O\nH 1.0\nH 2.0\nX 3.0", "  Incorrect number (4) of atoms in XYZ field (3 expected). \n"},
      {"H 2.0\nO\nH 1.0", " Atom 1 name (H ) incorrect.\n"},
      {"3 H 2.0\n2 O\n1 H 1.0", " Atom 2 (card 2) name (O ) incorrect.\n"},
  };
  const Molecule water = ZMatrixMolecule(kWaterZMatrix);
  for (const auto& [field, message] : cases) {
    Capture out;
    Molecule mol = water;
    EXPECT_FALSE(ReadXYZ(out.report, mol, out.dir.Field(field))) << field;
    EXPECT_THAT(out.Text(), HasSubstr(message));
    EXPECT_THAT(out.Screen(), EndsWith("Err\n"));
    EXPECT_EQ(mol.atoms[2].r, water.atoms[2].r);
  }
}

TEST(XyzField, TheZMatrixFollowsNewCoordinatesByItsLastLines) {
  Capture out;
  Molecule mol = ZMatrixMolecule(
      "O 0.0 -y0 0.0\nO 1 1.4\nH 1 roh 2 100.0\nH 2 roh 1 100.0 3 -tau\n"
      "y0 0.0\nroh 0.97 0.01 1\ntau 110.0");
  mol.coordsOutdated = true;
  const FieldSource field = out.dir.Field("O 0.0 1.0 0.0\nO 1.5 1.0 0.0\nH 0.0 2.0 0.0\nH 1.5 1.0 0.9\n");

  // CheckOnly accepts the field but leaves the atoms alone: y stays 0 although the first card says
  // 1.0.
  ASSERT_TRUE(ReadXYZ(out.report, mol, field, XyzMode::CheckOnly));
  EXPECT_EQ(mol.atoms[0].r.y, 0);

  ASSERT_TRUE(ReadXYZ(out.report, mol, field));
  // The stored value is that of the variable, without the sign in front of it: y = -y0 = 1 gives
  // y0 = -1, and a dihedral of +90 degrees gives tau = -90.
  EXPECT_DOUBLE_EQ(mol.zm.carts[1].value, -1);
  EXPECT_DOUBLE_EQ(mol.zm.bonds[1].value, 0.9);
  EXPECT_EQ(mol.zm.bonds[1].sigma, 0.01);
  EXPECT_DOUBLE_EQ(mol.zm.dihedrals[0].value, -kPi / 2);
  EXPECT_FALSE(mol.coordsOutdated);
}

// Keywords are case sensitive. Atom numbers become indices from 0, with -1 in unused slots. Group
// 010 is read as decimal 10, and the 7 behind the x is not taken as a group.
TEST(IntCoordsField, ReadsTheFourKindsAndSkipsOtherLines) {
  Capture out;
  Molecule mol = ZMatrixMolecule(kCCl4ZMatrix);
  const FieldSource field = out.dir.Field(
      "  stretch 1 2\nStretch 1 3 1\n# bend 1 2 3\nbend 2 1 3 010\ntorsion 2 1 3 4 2\no.o.p 5 2 1 3 x 7");
  ASSERT_TRUE(ReadIntCoords(out.report, {}, mol, field, mol.vibCoords));
  ASSERT_EQ(Count(mol.vibCoords), 4);
  EXPECT_THAT(mol.vibCoords[0].atoms, ElementsAre(0, 1, -1, -1));
  EXPECT_EQ(mol.vibCoords[1].group, 10);
  EXPECT_EQ(mol.vibCoords[2].type, CoordType::Torsion);
  EXPECT_THAT(mol.vibCoords[3].atoms, ElementsAre(4, 1, 0, 2));
  EXPECT_EQ(mol.vibCoords[3].group, 0);
}

TEST(IntCoordsField, ARejectedFieldLeavesNoList) {
  const struct {
    const char *field, *message, *screen;
  } cases[] = {
      {"Stretch 1 2", "  No internal coordinates were found.\n", "Warn\n"},
      {"bend 1 2", "  Atom number (0) incorrect in 1 coord.\n", "Err\n"},
      {"stretch 1 2 -1\ntorsion 1 2 3 6 0", "  Atom number (6) incorrect in 2 coord.\n", "Err\n"},
      {"stretch 1 2 -1", "  Group number -1 incorrect in 1 coord.\n", "Err\n"},
  };
  const Molecule mol = ZMatrixMolecule(kCCl4ZMatrix);
  for (const auto& [field, message, screen] : cases) {
    Capture out;
    // The list starts with one entry so that the test can see it emptied.
    std::vector<IntCoord> list(1);
    EXPECT_FALSE(ReadIntCoords(out.report, {}, mol, out.dir.Field(field), list));
    EXPECT_THAT(out.Text(), EndsWith(message));
    EXPECT_THAT(out.Screen(), EndsWith(screen));
    EXPECT_TRUE(list.empty());
  }
}

}  // namespace
}  // namespace gado
