#include "symmetry/thermodynamics.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "support/capture.h"
#include "support/program.h"
#include "support/symmetric_molecules.h"

namespace gado {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr double kR = 8.31447, kRoom = 298.15;

std::string Thermo(Molecule mol, double T = kRoom, double pressure = 1 / 1.01325) {
  Capture capture;
  Settings settings;
  settings.Temperature = T;
  settings.Pressure = pressure;
  CalcThermo(capture.report, settings, mol);
  return capture.Text();
}

/// In J and K.
double Total(const std::string& report, const std::string& item) {
  return NumbersAfter(From(report, "Total values:"), "\n " + item + " ").at(0);
}

Molecule Argon() {
  Molecule mol;
  AddOrbit(mol, {}, 39.948, {});
  return mol;
}

Molecule Water() {
  Molecule mol;
  AddOrbit(mol, {}, 15.99491, {});
  AddOrbit(mol, {Turn(2)}, 1.007825, {0.7570, 0, 0.5859});
  mol.thermoFreqs = {3657.1, 1594.7, 3755.9};
  return mol;
}

// The figures are the CODATA key values at 298.15 K and 1 bar.
TEST(Thermodynamics, Argon) {
  const std::string report = Thermo(Argon());
  EXPECT_NEAR(Total(report, "S"), 154.846, 0.003);
  EXPECT_NEAR(Total(report, "[H(T)-H(0)]"), 6197, 1);
  EXPECT_NEAR(Total(report, "G"), 6197.4 - kRoom * 154.846, 1);
  EXPECT_NEAR(Total(report, "Cv"), 1.5 * kR, 1e-4);
  EXPECT_NEAR(Total(report, "Cp"), 2.5 * kR, 1e-4);
}

// Key values again. The model leaves out the stretching of the rotor and anharmonicity, about 0.2 J/(mol K).
TEST(Thermodynamics, OxygenAndWater) {
  Molecule oxygen;
  AddOrbit(oxygen, {Turn(2)}, 15.9994, {1.2107 / 2, 0, 0});
  oxygen.SpinMult = 3;
  oxygen.thermoFreqs = {1556.4};
  EXPECT_THAT(Thermo(oxygen), HasSubstr("Dinfh (Symmetry number = 2)\n    Linear molecule."));
  EXPECT_NEAR(Total(Thermo(oxygen), "S"), 205.152, 0.25);
  EXPECT_THAT(Thermo(Water()), HasSubstr("C2v (Symmetry number = 2)\n    Asymmetric top."));
  EXPECT_NEAR(Total(Thermo(Water()), "S"), 188.835, 0.25);
}

TEST(Thermodynamics, TheFunctionsAreDerivativesOfOneAnother) {
  const double T = 1500;
  const std::string here = Thermo(Water(), T), below = Thermo(Water(), T - 1), above = Thermo(Water(), T + 1);
  const auto slope = [&](const char* item) { return (Total(above, item) - Total(below, item)) / 2; };
  EXPECT_NEAR(slope("G"), -Total(here, "S"), 0.002);
  EXPECT_NEAR(slope("[H(T)-H(0)]"), Total(here, "Cp"), 0.002);
  EXPECT_NEAR(slope("E"), Total(here, "Cv"), 0.002);

  // In the cold only the zero-point energy is left of the vibrations.
  const double zpe = (3657.1 + 1594.7 + 3755.9) / 2 * 11.9626565;
  EXPECT_NEAR(Total(Thermo(Water(), 2), "[H(T)-H(0)]"), zpe + 4 * kR * 2, 0.01);
}

TEST(Thermodynamics, SymmetricAndSphericalTops) {
  const auto pyramid = [](double height) {
    Molecule mol;
    AddOrbit(mol, {Turn(3)}, 19, {1.3, 0, 0});
    AddOrbit(mol, {}, 31, {0, 0, height});
    return mol;
  };
  EXPECT_THAT(Thermo(pyramid(0.7)), HasSubstr("Oblate symmetric top. Kappa=1.000000 \n"));
  EXPECT_THAT(Thermo(pyramid(3)), HasSubstr("Prolate symmetric top. Kappa=-1.000000\n"));
  EXPECT_THAT(Thermo(Fullerene()), HasSubstr("Ih (Symmetry number = 60)\n    Spherical top."));
}

// A group found before serves only the molecule that it was found for: a new place, a new mass or a new
// tolerance makes a new search, whose report is that of a molecule that was never searched.
TEST(Thermodynamics, TheGroupIsSearchedAgainWhenTheMoleculeHasChanged) {
  Settings settings;
  const auto thermo = [&](Molecule& mol) {
    Capture capture;
    CalcThermo(capture.report, settings, mol);
    return capture.Text();
  };
  const std::function<void(Molecule&)> changes[] = {
      [](Molecule& mol) { mol.atoms[2].r.z += 0.01; },
      [](Molecule& mol) { mol.atoms[2].mass = 2.014102; },
  };
  for (const auto& change : changes) {
    Molecule mol = Water();
    EXPECT_THAT(thermo(mol), HasSubstr("Point group: C2v (Symmetry number = 2)"));
    change(mol);
    Molecule fresh = mol;
    fresh.symmetry.reset();
    const std::string again = thermo(mol);
    EXPECT_THAT(again, HasSubstr("Point group: Cs (Symmetry number = 1)"));
    EXPECT_EQ(From(again, "Rotational motion"), From(thermo(fresh), "Rotational motion"));
  }

  // Only the tolerance decides here, so the rotor keeps its constants and loses just its symmetry number.
  Molecule rounded = Water();
  rounded.atoms[2].r.z += 3e-4;
  settings.SymTol = 200;
  const std::string loose = thermo(rounded);
  EXPECT_THAT(loose, HasSubstr("C2v (Symmetry number = 2)"));
  settings.SymTol = 2;
  const std::string tight = thermo(rounded);
  EXPECT_THAT(tight, HasSubstr("Cs (Symmetry number = 1)"));
  const double R = 8.314472673045751;  // of the constants of the program, more digits than kR
  EXPECT_NEAR(Total(tight, "S") - Total(loose, "S"), R * std::log(2.0), 1.5e-6);

  // Nothing changed, nothing searched: a stored result stays, even one planted here.
  rounded.symmetry->pointGroup = 0;
  EXPECT_THAT(thermo(rounded), HasSubstr("Point group: C1 (Symmetry number = 1)"));
}

TEST(Thermodynamics, FrequenciesThatAreNotPositiveAreLeftOut) {
  Capture capture;
  Molecule mol = Water();
  ASSERT_TRUE(ReadThermoFreq(capture.report, {}, mol, capture.dir.Field("-900\n\n# 5\n 1594.7 bend\n")));
  EXPECT_FALSE(ReadThermoFreq(capture.report, {}, mol, capture.dir.Field("; 5\n")));
  EXPECT_THAT(mol.thermoFreqs, ElementsAre(-900, 0, 1594.7));
  const std::string saddle = Thermo(mol);
  EXPECT_THAT(saddle, ContainsRegex("Warning! Frequency 1 .*Warning! Frequency 2 "));

  mol.thermoFreqs = {1594.7};
  EXPECT_THAT(Thermo(mol), HasSubstr("Wrong number of frequencies. (Expected 3, Found 1)"));
  EXPECT_EQ(From(saddle, "ZPE="), From(Thermo(mol), "ZPE="));
}

TEST(Thermodynamics, ImpossibleConditionsGetAMessageAndNoNumbers) {
  for (const auto& [T, pressure] : {std::pair{0.0, 1.0}, {kRoom, 0.0}, {1e-300, 1.0}, {1e300, 1.0}}) {
    const std::string report = Thermo(Water(), T, pressure);
    EXPECT_THAT(report, HasSubstr("Warning! The functions"));
    EXPECT_THAT(report, Not(ContainsRegex("Total values|nan|inf")));
  }
  EXPECT_THAT(Thermo(Argon(), 1, 100), HasSubstr("is not holded."));
  EXPECT_EQ(FatalMessage([] { Thermo({}); }), "Incorrect molecular weight");
}

}  // namespace
}  // namespace gado
