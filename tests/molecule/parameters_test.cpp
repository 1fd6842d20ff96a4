/*
 * Changes, queries and looks up molecular parameters, and checks that related data follows. Jobs
 * are loaded from input text, then altered through their molecules, so the order of statements
 * matters: later expectations build on values set earlier in the same test. The lookup test
 * instead compares stored values with measured geometry.
 */
#include "molecule/parameters.h"

#include <gmock/gmock.h>

#include "base/count.h"
#include "molecule/measure.h"
#include "support/capture.h"
#include "support/dynamic_job.h"
#include "support/loaded_job.h"
#include "support/program.h"

namespace gado {
namespace {

TEST(Parameters, OfADynamicMoleculeMoveInAllPseudoconformersAlike) {
  LoadedJob loaded(DynamicPeroxide({0, 180}, "pcnum=3\nvarx=2"));
  Molecule& mol = loaded.job.molecules[0];
  // Taken before any change, because a change of the molecule must shift this pseudoconformer by
  // the same amount and keep its offset.
  const double difference = MolQueryPrm(mol.ps[1], PrmType::Bond, 0) - PeroxideBond(0);
  // MolSetPrm returns the value it replaces. The next step adds 0.1 to the new 1.5, hence 1.6
  // below.
  EXPECT_DOUBLE_EQ(MolSetPrm(mol, PrmType::Bond, 0, 1.5), PeroxideBond(0));
  MolAddPrm(mol, PrmType::Bond, 0, 0.1);
  EXPECT_DOUBLE_EQ(MolQueryPrm(mol, PrmType::Bond, 0), 1.6);
  EXPECT_DOUBLE_EQ(MolQueryPrm(mol.ps[1], PrmType::Bond, 0), 1.6 + difference);
  EXPECT_TRUE(mol.ps[2].coordsOutdated);

  MolSetSigma(mol, PrmType::Bond, 0, 0.002);
  EXPECT_EQ(mol.ps[2].zm.bonds[0].sigma, 0.002);
  MolSetPrm(mol, PrmType::Xmol, 0, 0.25);
  EXPECT_EQ(mol.amount, 0.25);
  // Setting the amount of the molecule leaves that of its pseudoconformer at 1.
  EXPECT_EQ(mol.ps[0].amount, 1);

  EXPECT_EQ(MolMaxGroup(loaded.job.molecules), 7);
  EXPECT_TRUE(MolGroupUsed(loaded.job.molecules, 2));
  EXPECT_FALSE(MolGroupUsed(loaded.job.molecules, 3));

  MolAddPrm(mol, PrmType::Amplitude, 3, 1.0);
  EXPECT_EQ(MolQueryPrm(mol, PrmType::Amplitude, 3), 0);
  EXPECT_EQ(FatalMessage([&] { MolQueryPrm(mol, PrmType::PotCoeff, 0); }), "Mol have no ptl.");
}

TEST(Parameters, FoundByTheirAtomsHaveTheValueThatIsMeasuredThere) {
  LoadedJob loaded(
      MoleculeM("formula=C8") +
      WithField("ZMATRIX=M,FREEZM", "z",
                "C\nC 1 1.5\nC 2 1.4 1 110.0\nC 3 1.3 2 115.0 1 60.0\nC 2 1.2 1 105.0 3 108.0 1\n"
                "C 1 1.6 2 2.4 3 100.0 2\nC 1 2.1 2 1.7 3 2.2 -3\nC 4 1.45 3 2.3 2 70.0 4\n"));
  const Molecule& mol = loaded.job.molecules[0];
  ASSERT_EQ(Count(mol.atoms), 8) << loaded.Text();
  int found = 0;
  const auto check = [&](PrmType type, std::vector<int> atoms, double measured) {
    const auto index = MolFindZmPrm(mol, atoms);
    if (!index) return;
    ++found;
    EXPECT_NEAR(MolQueryPrm(mol, type, *index), measured, 1e-9) << testing::PrintToString(atoms);
  };
  // The four base-8 digits of code are atom indices, so 17 gives a=1, b=2, c=0, d=0. Requiring
  // zero in the unused digits tries a pair or triple once.
  for (int code = 0; code < 8 * 8 * 8 * 8; ++code) {
    const int a = code % 8, b = code / 8 % 8, c = code / 64 % 8, d = code / 512;
    if (c + d == 0) check(PrmType::Bond, {a, b}, GeomDistance(a, b, mol));
    if (d == 0) check(PrmType::Angle, {a, b, c}, GeomAngle(a, b, c, mol));
    check(PrmType::Dihedral, {a, b, c, d}, GeomTorsion(a, b, c, d, mol));
  }
  // All 18 from both ends, but for the dihedral of the last line.
  EXPECT_EQ(found, 2 * 17);
}

TEST(Parameters, GiveTheRotationalConstantsOfIsotopomersToo) {
  LoadedJob loaded(MoleculeM("formula=H2\nisotopmols=Heavy") + "<Heavy>\nformula=D2\n</Heavy>\n" +
                   WithField("ZMATRIX=M,FREEZM", "z", "H 1.0\nH 1.0 1 0.7\n") +
                   WithField("ZMATRIX=Heavy,FREEZM", "y", "D 2.0\nD 2.0 1 1.0\n"));
  Molecule& mol = loaded.job.molecules[0];
  MolSetPrm(mol, PrmType::Bond, 0, 1.0);
  MolCalcRotConsts(loaded.job.report, mol);
  // The divisor is the moment of inertia: masses 1.0 and 1.0 reduce to 0.5, at distance 1.0.
  // Masses 2.0 and 2.0 reduce to 1.
  EXPECT_NEAR(mol.rot[1].calculated, 505376 / 0.5, 1e-6);
  EXPECT_NEAR(mol.isotopomers[0].rot[2].calculated, 505376, 1e-6);
}

}  // namespace
}  // namespace gado
