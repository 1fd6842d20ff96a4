/*
 * Tests the AUTOGROUP=AMPLITUDES command on phosgene jobs: it gives each pair of atoms the number
 * of an amplitude group in Gu. The tests run the command on a loaded job and compare the six
 * groups of a molecule in the fixed order of Groups, besides the printed text and the fatal
 * errors.
 */
#include "diffraction/amplitude_groups.h"

#include <gmock/gmock.h>

#include <climits>

#include "support/capture.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"

namespace gado {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Gt;
using testing::HasSubstr;

constexpr const char* kCommand = "AUTOGROUP=AMPLITUDES\n";

/// Of C=O, C-Cl, C-Cl, O..Cl, O..Cl and Cl..Cl.
std::vector<int> Groups(const Molecule& mol) {
  // termIndex is used as a 4 by 4 table, row i and column j, of which only the part above the
  // diagonal is read.
  std::vector<int> groups;
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) groups.push_back(mol.terms[mol.termIndex[4 * i + j]].Gu);
  }
  return groups;
}

// The two C-Cl distances share a group, and so do the two O..Cl distances. A second run must
// change nothing.
TEST(AutoGroup, EachPeakGetsAGroupOfItsOwnInSilence) {
  LoadedJob loaded(PhosgeneJob());
  const std::string before = loaded.Text();
  loaded.Run(kCommand);
  const std::vector<int> g = Groups(loaded.job.molecules[0]);
  EXPECT_GE(g[0], 13);
  EXPECT_THAT(g, ElementsAre(g[0], Gt(g[0]), g[1], Gt(g[1]), g[3], Gt(g[3])));
  loaded.Run(kCommand);
  EXPECT_EQ(Groups(loaded.job.molecules[0]), g);
  EXPECT_EQ(loaded.Text(), before);
}

TEST(AutoGroup, LeavesHydrogenAndGivenGroupsAlone) {
  LoadedJob loaded(PhosgeneJob("debug=2\n"));
  Molecule& mol = loaded.job.molecules[0];
  // Atom 1 is the oxygen, so its three pairs, C=O and both O..Cl, stay at 0. The first C-Cl keeps
  // the given 40, and its twin does not join it but gets a new group. New numbers start at 50,
  // above the last used one. The 256 points span 255 steps: 15.707963 / 255 = 0.061600.
  mol.atoms[1].Z = 1;
  mol.terms[mol.termIndex[2]].Gu = 40;
  loaded.Run(kCommand);
  EXPECT_THAT(Groups(mol), ElementsAre(0, 40, Gt(49), 0, 0, Gt(49)));
  EXPECT_THAT(loaded.Text(), HasSubstr(" AutoAmplGroup> 256 points of sM(s) will be used. \n"
                                       " AutoAmplGroup> rmin=0.000000 rmax=15.707963 rstep=0.061600 \n"
                                       " AutoAmplGroup> Last (in magnitude) used group: 40 \n"));
  EXPECT_THAT(loaded.Text(), HasSubstr(" Group[50] 0.000000 - "));
}

// Group numbers must agree across all pseudoconformers, not merely be set in each.
TEST(AutoGroup, ReachesEveryPseudoconformer) {
  LoadedJob loaded(PhosgeneMixtureJob() + kCommand);
  const Molecule& dynamic = loaded.job.molecules[0];
  EXPECT_THAT(Groups(dynamic.ps[0]), Each(Gt(0)));
  for (const Molecule& ps : dynamic.ps) EXPECT_EQ(Groups(ps), Groups(dynamic.ps[0])) << ps.name;
}

TEST(AutoGroup, NeverTiesAnAmplitudeToAScale) {
  LoadedJob loaded(PhosgeneJob());
  // The curves take up groups 4 to 24, so new amplitude groups have to lie above 24.
  for (int group = 4; group <= 24; ++group) loaded.AddCurve({}).Group = group;
  loaded.Run(kCommand);
  EXPECT_THAT(Groups(loaded.job.molecules[0]), Each(Gt(24)));
}

// Each case spoils a freshly loaded job, so no change carries over to the next. With INT_MAX in
// use there is no higher number left to give.
TEST(AutoGroup, FailuresEndTheJob) {
  const struct {
    void (*spoil)(Job&);
    const char* message;
  } cases[] = {
      {[](Job& job) { job.settings.GFstep = 1.2; }, "AutoAmplGroup> Error happened."},
      {[](Job& job) { job.settings.GFstep = 0; }, "too small"},
      {[](Job& job) { job.settings.GFstep = 70; }, "fewer than 2 points"},
      {[](Job& job) { job.molecules[0].terms[0].Gu = INT_MAX; }, "No group numbers are left"},
  };
  for (const auto& c : cases) {
    LoadedJob loaded(PhosgeneJob());
    c.spoil(loaded.job);
    EXPECT_THAT(FatalMessage([&] { loaded.Run(kCommand); }), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace gado
