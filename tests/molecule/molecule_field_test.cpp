/*
 * Writes job texts with <name> sections, reads them with ReadMolecules and checks the resulting
 * tree: a molecule holds its pseudoconformers in ps and its isotopomers in isotopomers. Lines with
 * bad values leave a warning and the old value, while a molecule that cannot be built ends the job
 * with a message. The later tests cover repeated names and the amounts of a mixture.
 */
#include "molecule/molecule_field.h"

#include <gmock/gmock.h>

#include "molecule/formula.h"
#include "support/capture.h"

namespace gado {
namespace {

using testing::HasSubstr;

class MoleculeFields : public testing::Test {
 protected:
  // The names are the molecules to start from; records they refer to are found through their own
  // keys. Repeated calls within a test rewrite the same file and share one capture.
  Molecules Read(const std::string& text, const std::vector<std::string>& names = {"M"}) {
    return ReadMolecules(capture.report, capture.dir.Write("job", text), names);
  }

  Capture capture;
};

// The two psconfs lines add up to A and B, the 7 makes no record, and pcnum = 4 adds two more.
// Generated names count the named records too, so the fourth is M_addpsc4. An error of 0.5 gives
// the weight 1 / 0.5^2 = 4.
TEST_F(MoleculeFields, BuildTheTreeOfRecords) {
  Molecules molecules = Read(
      "<M>\nformula=CH3CH2Cl\ngedmodel=dynamic\npsconfs=A\npsconfs=7,B\npcnum=4\nallsing=2\nSpinMult=3\n"
      "isotopmols=I\nErrRotB=0.5\n</M>\n<A>\nsing=1\n</A>\n<I>\nformula=C2D5Cl\n</I>\n");
  const Molecule& mol = molecules[0];
  EXPECT_EQ(mol.nReal, 8);
  EXPECT_EQ(FormulaText(mol), "CH3CH2Cl");
  EXPECT_EQ(mol.formulaItems[4].Z, 17);
  EXPECT_EQ(mol.rot[1].weight, 4);
  ASSERT_EQ(mol.ps.size(), 4);
  EXPECT_EQ(mol.ps[0].sing, 1);
  EXPECT_EQ(mol.ps[1].sing, 2);
  EXPECT_EQ(mol.ps[1].name, "B");
  EXPECT_EQ(MolParent(molecules, *MolFind(molecules, "M_addpsc4")), &mol);
  EXPECT_EQ(mol.isotopomers[0].formulaItems[1].Z, 1);
  // The atom count passes down to records without a formula, but the spin multiplicity of 3 does
  // not: children have 1.
  for (const Molecule* child : {&mol.ps[0], &mol.ps[3], &mol.isotopomers[0]}) {
    EXPECT_EQ(child->nReal, 8);
    EXPECT_EQ(child->SpinMult, 1);
    EXPECT_FALSE(child->symmetry);
  }
  EXPECT_EQ(capture.Screen(),
            "Reading M information field....\n  Reading A information field....Ok\n"
            "  Reading B information field....Ok\n...\n  Reading I information field....Ok\n...Ok\n");
}

// An amount needs a decimal point, so "1" counts as no value, while 1.5 is read and refused as out
// of range. The large varx does not fit an int. For ErrRotA = 1.0e-200 the weight 1 / error^2
// would be 1e400, beyond a double, so it stays 1.
TEST_F(MoleculeFields, KeepTheOldValueAfterABadLine) {
  const Molecule mol = Read(
      "<M>\nformula=N2\nformula\namount=0.5\namount=1\namount=1.5\nDynRelaxPln=2000000000\n"
      "varx=2\nvarx=99999999999\nErrRotA=1.0e-200\n</M>\n")[0];
  EXPECT_EQ(mol.formula, "N2");
  EXPECT_EQ(mol.amount, 0.5);
  EXPECT_EQ(mol.DynRelaxPln, 5);
  EXPECT_EQ(mol.varx, 2);
  EXPECT_EQ(mol.rot[0].weight, 1);
  EXPECT_THAT(capture.Text(), HasSubstr(" Warning! [formula] key has no string. Line ignored.\n"
                                        " Warning! [amount] key has no value. Line ignored.\n"
                                        " [amount] key incorrect value (1.500000). Line ignored.\n"));
  EXPECT_THAT(capture.Text(), HasSubstr(" [varx] key incorrect value (99999999999). Line ignored.\n"
                                        " [ErrRotA] key incorrect value (1.0e-200). Line ignored.\n"));
}

TEST_F(MoleculeFields, TakeALongFormulaWhole) {
  std::string formula;
  for (int k = 0; k < 40; ++k) formula += "CH2";
  // The formula is the word between the leading number and the trailing name. The 12 does not
  // multiply it: 40 times CH2 is 120 atoms.
  const Molecule mol = Read("<M>\nformula = 12 " + formula + " ethene\n</M>\n")[0];
  EXPECT_EQ(mol.formula, formula);
  EXPECT_EQ(mol.nReal, 120);
}

// The last two cases make a molecule its own descendant, directly or through A; following such
// names would never end. An oversized pcnum is refused with a count limit, and a pcnum below the
// number of named records is refused too.
TEST_F(MoleculeFields, EndTheJobWhereThereIsNoMolecule) {
  const std::string dynamic = "formula=N2\ngedmodel=dynamic\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "Molecular formula of M incorrect!"},
      {"formula=C99999999999999", "Molecular formula of M incorrect!"},
      {"formula=C6h6", "Incorrect atom symbol (h)! \n"},
      {"formula=CQq", "Incorrect atom symbol (Qq)! \n"},
      {"formula=C(OH)4", "Incorrect atom symbol (()! \n"},
      {"formula=2H", "Incorrect atom symbol (2)! \n"},
      {dynamic, "M> No base pseudoconformers found. \n"},
      {dynamic + "psconfs=A,B\npcnum=1", "M> Bad number of pseudoconformers 1 \n"},
      {dynamic + "psconfs=A\npcnum=2000000000",
       "M> Asks for 2000000000 pseudoconformers or isotopomers; a job holds at most 10000 in all. \n"},
      {"formula=N2\npsconfs=A", "M> A static molecule has no pseudoconformers: set gedmodel = dynamic"},
      {dynamic + "psconfs=M", "M> Molecule M can't be its own"},
      {dynamic + "psconfs=A\n</M>\n<A>\nisotopmols=M", "A> Molecule M can't be its own"},
  };
  for (const auto& [keys, message] : cases) {
    EXPECT_THAT(FatalMessage([&] { Read("<M>\n" + keys + "\n</M>\n"); }), testing::StartsWith(message))
        << keys;
  }
}

// The second A takes no place, so two generated records fill up to four and the first of them is
// number 3.
TEST_F(MoleculeFields, MakeOneRecordOfANameGivenTwice) {
  const Molecules molecules =
      Read("<M>\nformula=N2\ngedmodel=dynamic\npsconfs=A,B,A\npcnum=4\nisotopmols=I\nisotopmols=I\n</M>\n");
  ASSERT_EQ(molecules[0].ps.size(), 4);
  EXPECT_EQ(molecules[0].ps[2].name, "M_addpsc3");
  EXPECT_EQ(molecules[0].isotopomers.size(), 1);
  EXPECT_THAT(capture.Text(),
              HasSubstr(" Warning! Molecule A is named twice in [psconfs]. The second is ignored.\n"
                        " Warning! Molecule I is named twice in [isotopmols]. The second is "
                        "ignored.\n"));
}

// In a mixture the last amount is replaced by 1 less the others, so 0.7 leaves 0.3 whatever was
// given. A single molecule keeps its own. The sum 0.33 + 0.56 + 0.11 may miss 1 by rounding, yet
// the rest must be exactly 0; a real excess such as 0.6 + 0.6 ends the job.
TEST_F(MoleculeFields, GiveTheLastOfAMixtureTheRest) {
  const auto lastAmount = [&](std::vector<std::string> amounts) {
    std::string text;
    std::vector<std::string> names;
    for (const std::string& amount : amounts) {
      names.push_back("M" + std::to_string(names.size()));
      text += "<" + names.back() + ">\nformula=N2\namount=" + amount + "\n</" + names.back() + ">\n";
    }
    return Read(text, names).back().amount;
  };
  EXPECT_EQ(lastAmount({"0.4"}), 0.4);
  EXPECT_DOUBLE_EQ(lastAmount({"0.7", "0.9"}), 0.3);
  EXPECT_EQ(lastAmount({"0.33", "0.56", "0.11", "0.5"}), 0);
  EXPECT_EQ(FatalMessage([&] {
              lastAmount({"0.6", "0.6", "0.1"});
            }),
            "Bad concentration (-2.000000e-01) for last molecule!");
}

}  // namespace
}  // namespace gado
