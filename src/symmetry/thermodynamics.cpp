/*
 * Computes molar thermodynamic functions of an ideal gas as a sum of independent motions. Each
 * motion yields a Contribution, which is checked, printed and added to a running total:
 * translation first, then rotation and vibration if there are at least two real atoms, and last
 * the spin multiplicity. Rotation has to come before vibration, because it settles the symmetry
 * that vibration reads. A motion with values out of range ends the calculation before the totals.
 * The wavenumbers come from a separate reading step, which stores them in the molecule; without
 * them the totals are printed with no vibrational part.
 */
#include "symmetry/thermodynamics.h"

#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"
#include "base/tokens.h"
#include "molecule/inertia.h"
#include "molecule/placement.h"
#include "symmetry/point_group_search.h"

namespace gado {
namespace {

// CODATA 2002, in SI units
constexpr double kAtomicMassUnit = 1.66053886e-27;
constexpr double kPlanck = 6.6260693e-34;
constexpr double kBoltzmann = 1.3806505e-23;
constexpr double kLightSpeed = 299792458.0;
constexpr double kPascalPerAtmosphere = 101325.0;

// What a wavenumber of 1/cm comes to
constexpr double kJoulePerMolePerWavenumber = 11.962656545473816;
// The factor 100 turns a value per 1/m into one per 1/cm.
constexpr double kHartreePerWavenumber = 100 * 4.55633525276e-8;

/// What one kind of motion adds, per mole, in J and K.
struct Contribution {
  double Q = 1;  // the partition function
  double S = 0, Cv = 0, Cp = 0, H = 0, E = 0;
};

bool IsFinite(const Contribution& part) {
  return all_finite(std::array{part.Q, part.S, part.Cv, part.Cp, part.H, part.E});
}

/// Classical motion with so many degrees of freedom.
Contribution Equipartition(double Q, int freedoms, double T) {
  // Each degree of freedom adds R/2 to Cv. With two of them S = R(ln Q + 1) and E = RT.
  const double Cv = 0.5 * freedoms * kGasConstant;
  return {Q, kGasConstant * std::log(Q) + Cv, Cv, Cv, Cv * T, Cv * T};
}

/// The mass is in atomic mass units and the pressure in Pa.
Contribution Translation(Report& report, double mass, double T, double pressure) {
  report.OutPrint("\n");
  report.OutPrint("Translational motion.\n");
  report.OutPrint("  Do integration instead of summation.\n");

  // Their ratio is the number of states per molecule, which the classical limit needs large.
  const double a = std::pow(mass * kAtomicMassUnit, 1.5) * std::pow(T, 2.5) / pressure;
  // The ratio a / b is (2*pi*m*k*T / h^2)^1.5 * k*T / p; a holds what depends on the gas, b the
  // constants. Below a ratio of 1000 there is a warning, but the calculation goes on.
  const double b = std::pow(kPlanck, 3) * std::pow(2 * kPi, -1.5) * std::pow(kBoltzmann, -2.5);
  if (1000 * b > a) {
    report.OutPrint("\n");
    report.OutPrint("   Warning! Integration can result in big errors!\n");
    report.OutPrint("   Condition  %1.6e >> %1.6e is not holded. \n", a, b);
    report.OutPrint("\n");
  }

  // The molecules are indistinguishable, and the gas does the work pV = RT.
  Contribution part = Equipartition(a / b, 3, T);
  // On top of the 3/2 from Equipartition, this makes S = R(ln Q + 5/2), the Sackur-Tetrode
  // equation, with 5/2 R for Cp and 5/2 RT for H. E stays at 3/2 RT.
  part.S += kGasConstant;
  part.Cp += kGasConstant;
  part.H += kGasConstant * T;
  return part;
}

void PrintRotor(Report& report, Rotor rotor, const std::array<double, 3>& constants) {
  if (rotor == Rotor::Linear) return report.OutPrint("   Linear molecule.\n");
  if (rotor == Rotor::Spherical) return report.OutPrint("   Spherical top.\n");
  if (rotor == Rotor::Asymmetric) return report.OutPrint("   Asymmetric top.\n");
  const auto [A, B, C] = constants;
  // With the constants in falling order, kappa runs from -1 to 1: 10, 10, 5 give 1, an oblate top,
  // and 10, 5, 5 give -1, a prolate one. Equal A and C would divide by zero.
  const double kappa = A == C ? 0 : (2 * B - A - C) / (A - C);
  if (std::abs(B - C) > std::abs(A - B)) {
    return report.OutPrint("   Oblate symmetric top. Kappa=%f \n", kappa);
  }
  report.OutPrint("   Prolate symmetric top. Kappa=%f\n", kappa);
}

Contribution Rotation(Report& report, const Settings& settings, Molecule& mol) {
  report.OutPrint("\n");
  report.OutPrint("Rotational motion.\n");
  report.OutPrint("  Do integration instead of summation.\n");

  MolSpesrAll(report, mol);
  const std::array<double, 3> constants = MolInertia(mol.atoms);
  for (int axis = 0; axis < 3; ++axis) mol.rot[axis].calculated = constants[axis];
  const auto [A, B, C] = constants;
  report.OutPrint("   Rotational constants(MHz):\n");
  report.OutPrint("   %1.8f   %1.8f   %1.8f\n", A, B, C);

  // The search also leaves mol.symmetry set, which Vibration dereferences afterwards.
  const PointGroup& group = GroupOf(KnownSymmetry(report, settings, mol));
  report.OutPrint("   Point group: %s (Symmetry number = %d)\n", group.groupName, group.symNumber);
  PrintRotor(report, RotorOf(group), constants);

  const double T = settings.Temperature, thermal = kBoltzmann * T / kPlanck * 1e-6;  // MHz
  // At 298.15 K thermal is about 6.21e6 MHz, so a linear molecule with B = 6210 MHz and the
  // symmetry number 2 has a Q of about 500. Only B enters, and two degrees of freedom.
  if (RotorOf(group) == Rotor::Linear) return Equipartition(thermal / B / group.symNumber, 2, T);
  // The symmetry number of an atom's group is 0, which would divide by zero here; PrintFunctions
  // asks for rotation only from two real atoms upwards.
  return Equipartition(std::sqrt(kPi * std::pow(thermal, 3) / (A * B * C)) / group.symNumber, 3, T);
}

/// The wavenumbers that belong to oscillators. That of a saddle point, or of an empty line, does not.
std::vector<double> PositiveFrequencies(Report& report, const std::vector<double>& frequencies) {
  std::vector<double> positive;
  for (int i = 0; i < Count(frequencies); ++i) {
    // Written this way round, the test also turns away a value that is not a number.
    if (frequencies[i] > 0) {
      positive.push_back(frequencies[i]);
    } else {
      report.OutPrint("   Warning! Frequency %d (%f) is not positive and is left out.\n", i + 1,
                      frequencies[i]);
    }
  }
  return positive;
}

Contribution Oscillators(const std::vector<double>& frequencies, double T) {
  Contribution part;
  for (const double frequency : frequencies) {
    const double x = 100 * kPlanck * kLightSpeed * frequency / (kBoltzmann * T);
    // For a small x, 1 - exp(-x) would lose most of its digits; expm1 keeps them.
    const double ground = -std::expm1(-x);            // the population of the ground state
    const double excess = x * std::exp(-x) / ground;  // the energy above it, in kT
    // Q is counted from the ground state, so the zero-point energy is not in it. At x = 1, which
    // is about 207 1/cm at 298.15 K, ground is 0.632, Q grows by the factor 1.58 and Cv by 0.92 R.
    part.Q /= ground;
    part.S += kGasConstant * (excess - std::log(ground));
    part.Cv += kGasConstant * excess * x / ground;
    // The x / 2 is the zero-point energy. At a large x the excess vanishes and this term alone
    // remains.
    part.E += kGasConstant * T * (x / 2 + excess);
  }
  // Vibration does no work of expansion, so Cp equals Cv and H equals E.
  part.Cp = part.Cv;
  part.H = part.E;
  return part;
}

/// Nothing without frequencies.
std::optional<Contribution> Vibration(Report& report, const Molecule& mol, double T) {
  report.OutPrint("\n");
  report.OutPrint("Vibrational motion.\n");
  if (mol.thermoFreqs.empty()) {
    report.OutPrint("  No frequencies found!\n");
    return std::nullopt;
  }
  const bool linear = RotorOf(GroupOf(*mol.symmetry)) == Rotor::Linear;
  // A bent molecule of three atoms should have 3 frequencies, a linear one 4. A different number
  // only brings a warning, and the count includes values that are left out below.
  const int expected = 3 * Count(RealAtoms(mol)) - (linear ? 5 : 6);
  if (Count(mol.thermoFreqs) != expected) {
    report.OutPrint("   Wrong number of frequencies. (Expected %d, Found %d) \n", expected,
                    Count(mol.thermoFreqs));
    report.OutPrint("   This can lead to a big errors.\n");
  }

  const std::vector<double> frequencies = PositiveFrequencies(report, mol.thermoFreqs);
  double zpe = 0;
  // This sum is for the printout alone: Oscillators puts the same energy into E by itself.
  // Wavenumbers of 1000 and 2000 come to 1500, or about 17944 J/mol.
  for (const double frequency : frequencies) zpe += frequency / 2;
  if (std::isfinite(zpe * kJoulePerMolePerWavenumber)) {
    report.OutPrint("   ZPE=%1.8e Hartree/Particle (%1.8e J/mol)\n", zpe * kHartreePerWavenumber,
                    zpe * kJoulePerMolePerWavenumber);
  }
  return Oscillators(frequencies, T);
}

void PrintQAndS(Report& report, const Contribution& part) {
  report.OutPrint("   Q= %1.8e \n", part.Q);
  report.OutPrint("   S= %1.8e J/(mol*K)\n", part.S);
}

/// Prints the part and adds it to the total. False if it has no finite value.
bool AddContribution(Report& report, const Contribution& part, Contribution& total) {
  // The test comes before any printing or adding, so a part that is out of range leaves the total
  // untouched.
  if (!IsFinite(part)) {
    report.OutPrint("   Warning! The functions of this motion are out of range. There are no totals.\n");
    return false;
  }
  PrintQAndS(report, part);
  report.OutPrint("   Cv=%1.8e J/(mol*K)\n", part.Cv);
  report.OutPrint("   Cp=%1.8e J/(mol*K)\n", part.Cp);
  report.OutPrint("   H= %1.8e J/mol\n", part.H);
  report.OutPrint("   E= %1.8e J/mol\n", part.E);
  // Q is not combined: the total keeps its initial 1, and PrintTotals does not show it.
  total.S += part.S;
  total.Cv += part.Cv;
  total.Cp += part.Cp;
  total.H += part.H;
  total.E += part.E;
  return true;
}

void AddElectronic(Report& report, int SpinMult, Contribution& total) {
  // Only the spin degeneracy of one level counts, so there is entropy but no energy or heat
  // capacity. A triplet adds R ln 3, about 9.13 J/(mol*K), and a singlet nothing.
  const Contribution part = {.Q = static_cast<double>(SpinMult), .S = kGasConstant * std::log(SpinMult)};
  report.OutPrint("\n");
  report.OutPrint("Electronic motion.\n");
  PrintQAndS(report, part);
  total.S += part.S;
}

void PrintTotals(Report& report, const Contribution& total, double T) {
  constexpr double kCaloriesPerJoule = 0.2390057361376673;
  // G is not summed over the motions but formed here from the totals of H and S.
  const std::pair<const char*, double> rows[] = {
      {"S", total.S},   {"[H(T)-H(0)]", total.H}, {"E", total.E}, {"G", total.H - T * total.S},
      {"Cv", total.Cv}, {"Cp", total.Cp},
  };
  report.OutPrint("\n");
  report.OutPrint("Total values:\n");
  report.Rule(53);
  report.OutPrint("    Item     | Value, J/Mol(-K) | Value, Cal/Mol(-K) \n");
  report.Rule(53);
  for (const auto& [item, value] : rows) {
    report.OutPrint("%-14s% 1.8e      % 1.8e   \n", item, value, value * kCaloriesPerJoule);
  }
  report.Rule(53);
}

void PrintFunctions(Report& report, const Settings& settings, Molecule& mol, double mass) {
  const double T = settings.Temperature, pressure = settings.Pressure * kPascalPerAtmosphere;
  // Both values are divided by or raised to powers further on, so they are checked before any
  // motion is worked out.
  if (T <= 0 || pressure <= 0) {
    return report.OutPrint("Warning! The functions need a temperature and a pressure above 0.\n");
  }
  if (mass <= 0) FatalError("Incorrect molecular weight");

  Contribution total;
  if (!AddContribution(report, Translation(report, mass, T, pressure), total)) return;
  // Dummy atoms don't count, so an atom accompanied only by dummies has neither rotation nor
  // vibration.
  if (Count(RealAtoms(mol)) >= 2) {
    if (!AddContribution(report, Rotation(report, settings, mol), total)) return;
    const std::optional<Contribution> vibration = Vibration(report, mol, T);
    // Missing frequencies are no failure: the vibrational part is skipped and the totals follow
    // without it. A part out of range, by contrast, ends the calculation.
    if (vibration && !AddContribution(report, *vibration, total)) return;
  }
  AddElectronic(report, mol.SpinMult, total);
  PrintTotals(report, total, T);
}

bool ReadFrequencies(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  FieldReader field(report, source);
  if (!field.IsOpen()) return false;
  std::vector<double> frequencies;
  for (std::string line; field.ReadFieldLine(line);) {
    // A line without a leading number is kept as 0. PositiveFrequencies leaves it out later, with
    // a warning that gives its place in the list.
    if (!IsComment(line)) frequencies.push_back(LeadingNumber(line).value_or(0));
  }
  if (frequencies.empty()) {
    report.OutPrint("  No frequencies found.\n");
    return false;
  }
  if (settings.debug > 0) {
    report.OutPrint("  Frequencies for thermodynamic calculations:\n");
    for (const double frequency : frequencies) report.OutPrint("    %f \n", frequency);
  }
  // Frequencies stored earlier are replaced only now, so a field that can't be opened or has none
  // leaves them as they were.
  mol.thermoFreqs = std::move(frequencies);
  return true;
}

}  // namespace

bool ReadThermoFreq(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  return ReadInFrame(report, "Reading thermo frequencies field of " + mol.name,
                     [&] { return ReadFrequencies(report, settings, mol, source); });
}

void CalcThermo(Report& report, const Settings& settings, Molecule& mol) {
  double mass = 0;
  for (const Atom& atom : mol.atoms) mass += atom.mass;

  report.Screen("Calculating of the thermodynamic functions... \n");
  report.OutPrint("\n");
  report.Rule(65);
  report.OutPrint("Thermodynamic functions for molecule: %s \n", mol.name.c_str());
  report.OutPrint("Temperature:    %1.8e K\n", settings.Temperature);
  report.OutPrint("Pressure:       %1.8e Atm (%1.8e Pascal)\n", settings.Pressure,
                  settings.Pressure * kPascalPerAtmosphere);
  report.OutPrint("Molecular mass: %1.8f amu\n", mass);
  report.OutPrint(
      "Model of uncoupled translation, rotation, vibration\n       and electronic excitation is used.\n");
  report.OutPrint("Ideal gas model will be used.\n");
  // PrintFunctions can return early at several points; the closing rule and the last message stand
  // here so that they follow in those cases too.
  PrintFunctions(report, settings, mol, mass);
  report.Rule(65);
  report.OutPrint("\n");
  report.Screen("Done.\n");
}

}  // namespace gado
