/*
 * Turns z-matrix lines into Cartesian coordinates and compares them with places worked out by hand
 * or with geometry measured on a known molecule. One group of tests covers the frame, the subtypes
 * and the round trip back to z-matrix values. Another covers geometries that cannot be built,
 * which end the job in ReadFreeZM and MolSpesr but make the Try functions return false. The
 * outdated flags on the molecule link a changed parameter to its recalculation.
 */
#include "molecule/placement.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "base/constants.h"
#include "base/format.h"
#include "molecule/measure.h"
#include "molecule/zmatrix_field.h"
#include "molecule/zmatrix_values.h"
#include "support/capture.h"
#include "support/molecules.h"

namespace gado {
namespace {

using testing::HasSubstr;

const std::string kThreeAtoms = "C\nC 1 1.0\nC 2 1.5 1 110.0\n";
// The angle of 180 degrees leaves these atoms without a plane, so they cannot serve as reference
// for a dihedral.
const std::string kThreeInLine = "C\nC 1 1.0\nC 2 1.5 1 180.0\n";

// The tolerance bounds the distance between the two points, not the separate components; zero
// demands an exact match.
void ExpectAt(const Atom& atom, Vec3 place, double tolerance) {
  EXPECT_LE(length(atom.r - place), tolerance) << atom.r.x << " " << atom.r.y << " " << atom.r.z;
}

TEST(Placement, TheFirstThreeAtomsMakeTheFrame) {
  const Molecule mol = ZMatrixMolecule(kThreeAtoms + "C 3 1.2 2 100.0 1 60.0");
  ExpectAt(mol.atoms[0], {0, 0, 0}, 0);
  ExpectAt(mol.atoms[1], {1, 0, 0}, 0);
  // Atom 2 lies at x = 1 and the angle there is 110 degrees, so x = 1 - 1.5 cos 110 = 1.513 and y
  // = 1.5 sin 110 = 1.410.
  ExpectAt(mol.atoms[2], {1.513, 1.410, 0}, 1e-3);
  ExpectAt(mol.atoms[3], {1.029, 1.807, 1.023}, 1e-3);
}

TEST(Placement, TheThirdAtomBuildsOnCartesianLinesAndTakesTwoBonds) {
  // Lengths 3, 4 and 5 make a right angle at the atom opposite the 5: at atom 1 for the place (0,
  // 3), at atom 2 for (4, 3). In the last case 2.32 = 1.16 + 1.16, a triangle with no height,
  // which must still be accepted and leave the atom on the x axis.
  const std::pair<const char*, Vec3> cases[] = {
      {"C 1.0 2.0 3.0\nC 1 1.0\nC 2 1.5 1 90.0", {2, 3.5, 3}},
      {"C\nC 0.0 0.0 2.0\nC 1 1.5 2 90.0", {1.5, 0, 0}},
      {"C\nC 0.0 -2.0 0.0\nC 2 1.5 1 90.0", {1.5, -2, 0}},
      {"C\nC 3.0 4.0 0.0\nC 1 5.0 2 90.0", {-4, 3, 0}},
      {"C\nC 1 4.0\nC 1 3.0 2 5.0 2", {0, 3, 0}},
      {"C\nC 1 4.0\nC 2 3.0 1 5.0 -3", {4, 3, 0}},
      {"O\nC 1 1.16\nO 1 2.32 2 1.16 2", {2.32, 0, 0}},
  };
  for (const auto& [zmatrix, place] : cases) ExpectAt(ZMatrixMolecule(zmatrix).atoms[2], place, 1e-12);
}

/// The line that describes the last of four atoms by that subtype, with values measured on `mol`.
std::string FourthLine(const Molecule& mol, int subtype) {
  const auto r = [&](int atom) { return GeomDistance(3, atom, mol); };
  const auto angle = [&](int vertex, int atom) {
    return GeomAngle(3, vertex, atom, mol) * kDegreesPerRadian;
  };
  const double dihedral = GeomTorsion(3, 2, 1, 0, mol) * kDegreesPerRadian;
  // The row is chosen by the absolute subtype, since the sign picks a side of the reference plane
  // and not the kind of value. Subtype -3, for example, takes the distances to atoms 2 and 1.
  const double values[5][2] = {{angle(2, 1), dihedral},
                               {angle(2, 1), angle(2, 0)},
                               {r(1), angle(1, 0)},
                               {r(1), r(0)},
                               {r(1), dihedral}};
  const auto [second, third] = values[std::abs(subtype)];
  // Fifteen decimals keep the rounding of the text well below the 1e-11 to which distances are
  // compared later.
  return Format("H 3 %.15f 2 %.15f 1 %.15f %d\n", r(2), second, third, subtype);
}

TEST(Placement, EverySubtypeGivesBackWhatWasMeasured) {
  // The fixed seed repeats the same 30 geometries in each run.
  std::mt19937 random(1);
  // Gives -2 to 2 in steps of 0.001, so that three printed decimals lose nothing: a remainder of
  // 1234 becomes -0.766.
  const auto coordinate = [&] { return static_cast<int>(random() % 4001) / 1000.0 - 2; };
  const auto card = [&](char symbol) {
    const Vec3 r = {coordinate(), coordinate(), coordinate()};
    return Format("%c %.3f %.3f %.3f\n", symbol, r.x, r.y, r.z);
  };
  for (int trial = 0; trial < 30; ++trial) {
    std::string references;
    for (const char symbol : {'C', 'N', 'O'}) references += card(symbol);
    const Molecule truth = XyzMolecule(references + card('H'));
    const double torsion = GeomTorsion(0, 1, 2, 3, truth);
    for (int subtype = -4; subtype <= 4; ++subtype) {
      SCOPED_TRACE(references + FourthLine(truth, subtype));
      Molecule mol = ZMatrixMolecule(references + FourthLine(truth, subtype));
      // Angles and distances alone fit two places, mirror images in the plane of the references,
      // and the sign of the subtype decides between them. Subtypes 0, 4 and -4 contain a dihedral
      // with a sign of its own. For a torsion of 1.0, subtype -2 must therefore give -1.0, while
      // -4 gives 1.0.
      const bool mirrored = subtype % 4 != 0 && subtype * torsion < 0;
      EXPECT_NEAR(GeomTorsion(0, 1, 2, 3, mol), mirrored ? -torsion : torsion, 1e-10);
      for (int atom = 0; atom < 3; ++atom) {
        // Reflection in the reference plane keeps these distances, so they must agree for mirrored
        // places too.
        EXPECT_NEAR(GeomDistance(3, atom, mol), GeomDistance(3, atom, truth), 1e-11);
      }

      // Copied before ZmFromXyz works on the molecule, so that the values read from the text
      // remain for comparison.
      const ZMatrix given = mol.zm;
      ZmFromXyz(mol);
      for (const ZmSlot& slot : given.lines[3].slots) {
        EXPECT_NEAR(mol.zm.Params(slot.type)[slot.par].value, given.Params(slot.type)[slot.par].value, 1e-10);
      }
    }
  }
}

TEST(Placement, TwoAnglesThatFillThePlaneGiveAFlatMolecule) {
  // The angles around the first atom add up to 121.7 + 121.7 + 116.6 = 360, so the two hydrogens
  // mirror each other across the C-O axis. Rounding in that sum must not lift the last atom out of
  // the plane: z has to be exactly 0.
  const Molecule mol = ZMatrixMolecule("C\nO 1 1.2\nH 1 1.1 2 121.7\nH 1 1.1 2 121.7 3 116.6 1");
  EXPECT_EQ(mol.atoms[3].r.z, 0);
  EXPECT_NEAR(mol.atoms[3].r.y, -mol.atoms[2].r.y, 1e-14);
}

TEST(Placement, ImpossibleGeometriesEndTheJobWithTheirReason) {
  // In the incongruous case atom 4 would be 1.0 from atom 3 and 5.0 from atom 1. Those two atoms
  // are about 2.07 apart, so 3.07 is the farthest it could reach, and the square of its height
  // comes out negative. The length 1.0e200 is itself a finite double, but its square is not.
  const struct {
    std::string zmatrix;
    const char *message, *explanation = "";
  } cases[] = {
      {"C\nC 0.0 0.0 0.0\nC 1 1.0 2 90.0",
       "CXYZ> Could't calc xyz for 3 atom: atoms 1,2 to close to each other!"},
      {kThreeAtoms + "H 3 1.0 3 90.0 1 0.0",
       "CXYZ> Could't calc xyz for 4 atom: atoms 3,3 to close to each other!"},
      {kThreeInLine + "H 3 1.0 2 90.0 1 0.0",
       "CXYZ> Linear fragment 1-2-3 can't be used to define atom 4 \n"},
      {kThreeInLine + "H 3 1.0 2 2.0 1 0.0 -4", "Spesr> Linear fragment!"},
      {kThreeInLine + "H 3 1.0 2 2.0 1 3.0 3", "XYZ calculation error.",
       "(atom 4)\n Base atoms (No, x, y, z, r-to-4): \n    1  0.00000000   0.00000000   0.00000000   3.00000000\n"},
      {kThreeAtoms + "H 3 1.0 2 1.0 1 5.0 3", "XYZ calculation error.",
       "because of incongruous parameters. (SQ=-"},
      {kThreeAtoms + "H 3 1.0e200 2 90.0 1 5.0", "CXYZ> The coordinates of atom 4 are out of range."},
  };
  for (const auto& test : cases) {
    Capture out;
    Molecule mol = MoleculeFor(test.zmatrix);
    // The reason arrives as the fatal message, while the details about base atoms go to the report
    // and are looked up there.
    EXPECT_EQ(FatalMessage([&] { ReadFreeZM(out.report, {}, mol, out.dir.Field(test.zmatrix)); }),
              test.message);
    EXPECT_THAT(out.Text(), HasSubstr(test.explanation));
  }
}

TEST(Placement, AFailedTrialCanBeTakenBack) {
  Molecule mol = ZMatrixMolecule(kThreeAtoms + "H 3 1.2 2 2.1 1 60.0 4");
  const Vec3 before = mol.atoms[3].r;
  // The last bond is the 2.1 from atom 4 to atom 2. With 1.2 and 1.5 as the other sides it can be
  // 2.7 at most, so 9.0 closes no triangle.
  for (const double bond : {9.0, std::nan("")}) {
    mol.zm.bonds.back().value = bond;
    mol.coordsOutdated = true;
    EXPECT_FALSE(TryMolSpesrAll(mol));
    EXPECT_TRUE(mol.coordsOutdated);
  }
  // The failed trials left coordsOutdated set, so restoring the value is enough for the next call
  // to recalculate. Clearing distancesOutdated first shows that success sets it again.
  mol.zm.bonds.back().value = 2.1;
  mol.distancesOutdated = false;
  EXPECT_TRUE(TryMolSpesr(mol));
  EXPECT_EQ(mol.atoms[3].r, before);
  EXPECT_TRUE(mol.distancesOutdated);
}

TEST(Placement, OnlyOutdatedCoordinatesAreReplaced) {
  Capture out;
  Molecule mol = ZMatrixMolecule(kWaterZMatrix);
  // Without coordsOutdated the zero bond goes unnoticed and the atom stays at 0.9572. Code that
  // edits a parameter directly has to set the flag as well.
  mol.zm.bonds[0].value = 0;
  MolSpesr(out.report, mol);
  EXPECT_EQ(mol.atoms[1].r.x, 0.9572);
  mol.coordsOutdated = true;
  EXPECT_EQ(FatalMessage([&] { MolSpesr(out.report, mol); }), "Error! Atoms 1 and 2 coincide.\n");
}

TEST(Placement, AReferenceToALaterAtomGivesTheSamePlaceEveryTime) {
  // Atom 4 refers to atom 5, which has its own Cartesian line after it. Placing atoms strictly in
  // line order would use an old position of atom 5 in the first pass and the right one in the
  // second.
  Molecule mol = ZMatrixMolecule(kThreeAtoms + "H 3 1.0 2 100.0 5 60.0\nH 3.0 1.0 2.0");
  const Vec3 first = mol.atoms[3].r;
  ASSERT_FALSE(Spesr(mol.zm, mol.atoms));
  EXPECT_EQ(mol.atoms[3].r, first);
}

}  // namespace
}  // namespace gado
