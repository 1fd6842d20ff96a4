/*
 * Computes g-functions and atomic intensities by running GF lines in small jobs, and compares them
 * with formulas evaluated straight from the scattering table, with limits known in closed form and
 * with the expected grid of s. A GF run takes in the points of the curves that the job holds at
 * that moment, so a curve has to be added before the run that is to cover it. The remaining tests
 * check how the results are copied between pseudoconformers, looked up by atom pair, and refused
 * with a message.
 */
#include "diffraction/g_functions.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "diffraction/g_lookup.h"
#include "diffraction/scattering_table.h"
#include "support/capture.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// A job whose one molecule, "Mol", has a formula and nothing else.
std::string FormulaJob(const std::string& formula, const std::string& keys = "") {
  return BaseField("molecules=Mol\n" + keys) + "<Mol>\nformula=" + formula + "\n</Mol>\n";
}

TEST(GFunctions, VoltageIsThatOfTheTextbooks) {
  // The wavelength is in Angstrom and the voltage in kV. The relativistic term matters: without it
  // 0.060155 would give about 41.6 instead of 40, far outside the tolerance.
  EXPECT_NEAR(AcceleratingVoltage(0.060155), 40, 0.002);
  EXPECT_NEAR(AcceleratingVoltage(0.048661), 60, 0.002);
  EXPECT_NEAR(AcceleratingVoltage(0.037014), 100, 0.005);
}

TEST(GFunctions, FollowTheirDefinitionsAtTheNodesOfTheTable) {
  LoadedJob loaded(FormulaJob("CCl4") + "GF=Mol,AUTO,0.05\n");
  Molecule& mol = loaded.job.molecules[0];
  constexpr int kColumn = 2;
  // Recalculates at a voltage of the table itself, so that the expected values need no
  // interpolation between columns.
  IatCalc(mol, kIatVoltages[kColumn]);
  for (const int s : {1, 2, 10, 33, 60}) {
    // Amplitudes and phases have rows 0.25 apart in s, hence 4 * s, whereas S below is tabulated
    // at whole s: for s = 33 the rows are 132 and 33.
    const auto f = [&](int Z) -> double { return IatTable(Z).Amp[4 * s][kColumn]; };
    const auto eta = [&](int Z) -> double { return IatTable(Z).Phase[4 * s][kColumn]; };
    const auto atom = [&](int Z) {
      return f(Z) * f(Z) + 4 * IatTable(Z).S[s] / std::pow(0.5291772 * s * s, 2);
    };
    const double Iat = atom(6) + 4 * atom(17);
    EXPECT_NEAR(IatGet(mol, s) / Iat, 1, 1e-7) << s;
    EXPECT_NEAR(splint_ran(mol.gf.GfTerms[0].g, s), 2 * f(6) * f(17) * std::cos(eta(6) - eta(17)) / Iat, 1e-7)
        << s;
    EXPECT_NEAR(splint_ran(mol.gf.GfTerms[1].g, s), 2 * f(17) * f(17) / Iat, 1e-7) << s;
  }
  EXPECT_EQ(mol.gf.GfIat[0], 0.2);
  EXPECT_EQ(mol.gf.GfTerms[0].g.y[0], 0);
  EXPECT_EQ(IatGet(mol, 0), 0);
}

// Far out, a light atom scatters like its bare nucleus and Z free electrons: Rutherford's law.
TEST(GFunctions, ApproachRutherfordScatteringBetweenTheVoltagesOfTheTable) {
  LoadedJob loaded(FormulaJob("H2") + "GF=Mol,AUTO,0.055\n");
  const Molecule& mol = loaded.job.molecules[0];
  const double gamma = 1 + AcceleratingVoltage(0.055) / 511, s = 40.2;
  // In this limit each hydrogen atom gives 4 * gamma^2 / (a * s^2)^2 elastically, with a the Bohr
  // radius, and 4 / (a * s^2)^2 inelastically. Two atoms make 2 * 4 * (gamma^2 + 1) over the same
  // square, and the H-H term keeps the elastic share, gamma^2 / (gamma^2 + 1), about 0.544 at this
  // wavelength.
  EXPECT_NEAR(IatGet(mol, s) * std::pow(0.529177 * s * s, 2) / (2 * 4 * (gamma * gamma + 1)), 1, 0.002);
  EXPECT_NEAR(splint_ran(mol.gf.GfTerms[0].g, s), gamma * gamma / (gamma * gamma + 1), 0.001);
}

TEST(GFunctions, TermsFollowTheFormula) {
  // The entries of a formula are paired in the order written, and an entry is paired with itself
  // if its count exceeds one. Repeated symbols are not merged: O, C, O gives the pairs 1-2, 1-3
  // and 2-3, so both O-C and C-O appear.
  const auto terms = [](const std::string& formula) {
    const LoadedJob loaded(FormulaJob(formula) + "GF=Mol,AUTO,0.05\n");
    std::vector<std::string> names;
    for (const GfTerm& term : loaded.job.molecules[0].gf.GfTerms) {
      names.push_back(term.Sym1.Text() + "-" + term.Sym2.Text());
    }
    return names;
  };
  EXPECT_THAT(terms("CCl4"), ElementsAre("C-Cl", "Cl-Cl"));
  EXPECT_THAT(terms("C6H6"), ElementsAre("C-C", "C-H", "H-H"));
  EXPECT_THAT(terms("OCO"), ElementsAre("O-C", "O-O", "C-O"));
}

TEST(GFunctions, TheGridHoldsEveryPointOfEveryCurveOnce) {
  LoadedJob loaded(PhosgeneJob());
  const Molecule& mol = loaded.job.molecules[0];
  EXPECT_EQ(Count(mol.gf.GfS), 301);
  // Of its 21 points, the 11 from 2.0 to 4.0 in steps of 0.2 are in the grid already. The next
  // curve has 3.1, which this one brings, and 60.1, so the grid grows from 301 to 312.
  loaded.AddCurve({.from = 2, .to = 4, .step = 0.1});    // 10 new points
  loaded.AddCurve({.from = 3.1, .to = 61, .step = 57});  // and one
  EXPECT_EQ(FatalMessage([&] { IatGet(mol, 2.1); }), "Iat>COCl2> Not found valid Iat for s=2.100000 \n");

  loaded.Run("GF=COCl2,AUTO,0.05\n");
  EXPECT_EQ(Count(mol.gf.GfS), 312);
  EXPECT_TRUE(std::ranges::is_sorted(mol.gf.GfS));
  EXPECT_THAT(loaded.Text(), HasSubstr(" ChkGF> Warn!\n"));
  // The lookup accepts an s within a small distance of a grid point, 5e-8 but not 2e-7, and takes
  // the atoms in either order. Atoms 2 and 3 are both chlorine, so the two calls must return the
  // same value.
  EXPECT_EQ(GfGetAtoms(mol, 0, 2, 2.1 + 5e-8), GfGetAtoms(mol, 3, 0, 2.1 - 5e-8));
  EXPECT_EQ(FatalMessage([&] { GfGetAtoms(mol, 0, 2, 2.1 + 2e-7); }),
            "GF>COCl2> Not found valid G-function (1-3 atoms) for s=2.100000 \n");
}

TEST(GFunctions, TheGridAscendsWhateverTheCurvesDo) {
  LoadedJob loaded(PhosgeneJob());
  // The plate has four points, so the four values put in their place keep the curve's arrays equal
  // in length. The grid gains 3.1 and one 9.1: 301 + 2 = 303.
  loaded.AddCurve({.from = 2, .to = 2.7, .step = 0.2}).s = {9.1, 3.1, 9.1, 2};
  loaded.Run("GF=COCl2,AUTO,0.05\n");
  const std::vector<double>& grid = loaded.job.molecules[0].gf.GfS;
  EXPECT_EQ(Count(grid), 303);
  EXPECT_TRUE(std::ranges::is_sorted(grid));
}

TEST(GFunctions, ElementsThatTheTableLacksAreNamed) {
  const auto report = [](const std::string& formula) {
    return LoadedJob(FormulaJob(formula) + "GF=Mol,AUTO,0.05\n").Text();
  };
  EXPECT_THAT(report("LaF3"), HasSubstr("Warning! The table has no scattering amplitudes for La"));
  EXPECT_THAT(report("NdF3"), HasSubstr("Warning! The table has no incoherent scattering S for Nd"));
  EXPECT_THAT(report("UF6"), Not(HasSubstr("Warn")));
}

TEST(GFunctions, WhatCannotBeComputedEndsTheJob) {
  const struct {
    const char *formula, *keys, *lambda, *message;
  } cases[] = {
      {"CO", "", "1.0", ""},
      {"CO", "", "1.0001", "Incorrect Lambda!"},
      {"CO", "", "0.0", "Incorrect Lambda!"},
      {"CO", "", "0.03", "out of range. Lam=0.030000"},
      {"Ar", "", "0.05", "Could't init G-functions! (Nterms=0)"},
      {"La2", "", "0.05", "at s=0.200000 (Term La-La)"},
      {"CO", " GFstep=0.0\n", "0.05", "GFstep=0 is too small"},
      {"CO", " GFstep=1.0e-6\n", "0.05", "GFstep=1e-06 is too small"},
      {"CO", " GFsmax=1.0e300\n", "0.05", "GFstep=0.2 is too small"},
      {"CO", " GFsmin=61.0\n", "0.05", "GFsmax=60 is below GFsmin=61"},
      {"CO", " GFsmin=60.0\n", "0.05", "(Npoints=1)"},
      {"CO", " GFsmin=1.0e-200\n", "0.05", "too close to 0"},
      {"CO", " GFsmax=101.0\n", "0.05", "Smax>100.0 (101.000000)"},
  };
  for (const auto& c : cases) {
    LoadedJob loaded(FormulaJob(c.formula, c.keys));
    const std::string message = FatalMessage([&] { loaded.Run(std::string("GF=Mol,AUTO,") + c.lambda); });
    EXPECT_THAT(message, HasSubstr(c.message));
    // An empty expected message stands for a run that must succeed, as at the wavelength limit
    // 1.0. HasSubstr accepts anything for an empty string, so that case needs this check.
    EXPECT_EQ(message.empty(), *c.message == 0) << message;
  }
}

// The extra pseudoconformers have no GF of their own: whenever every named one has its g-functions, they get
// those of the first, also when a GF for another named one comes later.
TEST(GFunctions, ExtraPseudoconformersTakeThoseOfTheFirstNamedOne) {
  LoadedJob loaded(PhosgeneMixtureJob());
  const std::vector<Molecule>& ps = loaded.job.molecules[0].ps;
  ASSERT_EQ(Count(ps), 5);
  EXPECT_THAT(loaded.Text(), HasSubstr(" Copy 4 g-functions for each additional pseudoconformer. \n"));
  // Two different wavelengths make the g-functions of A and B differ, which shows whose values the
  // extra records received.
  loaded.Run("GF=A,AUTO,0.06\nGF=B,AUTO,0.04\n");
  const auto values = [](const Molecule& record) {
    std::vector<double> all = record.gf.GfIat;
    for (const GfTerm& term : record.gf.GfTerms) all.insert(all.end(), term.g.y.begin(), term.g.y.end());
    return all;
  };
  EXPECT_NE(values(ps[1]), values(ps[0]));
  for (const int extra : {3, 4}) {
    EXPECT_EQ(ps[extra].gf.GfS, ps[0].gf.GfS);
    EXPECT_EQ(values(ps[extra]), values(ps[0]));
  }
}

TEST(GFunctions, MaxGFIsThatOfTheHeaviestPairEvenIfTheFormulaRepeatsAnElement) {
  LoadedJob loaded(PhosgeneJob());
  Molecules& molecules = loaded.job.molecules;
  const double chlorines = GfGetAtoms(molecules[0], 2, 3, 10);
  Molecule& mol = molecules[0];
  mol.gf.GfTerms.push_back(mol.gf.GfTerms.back());
  Molecule light = mol;
  light.gf.GfTerms.resize(1);
  // The heaviest pair is now in the second molecule, so looking at the first alone would fail. The
  // insertion moves the elements, and the reference mol must not be used after it.
  molecules.insert(molecules.begin(), light);
  EXPECT_THAT(MaxGF(molecules, std::vector{0.0, 10.0}), ElementsAre(1, chlorines));
}

TEST(GFunctions, AnAtomThatTheFormulaLacksIsFatal) {
  LoadedJob loaded(PhosgeneJob());
  Molecule& mol = loaded.job.molecules[0];
  mol.atoms[1].sym = {'S'};
  EXPECT_THAT(FatalMessage([&] { GfPairIndex(mol, 0, 1); }),
              HasSubstr("No g-function for the atoms C1 and S2"));
}

}  // namespace
}  // namespace gado
