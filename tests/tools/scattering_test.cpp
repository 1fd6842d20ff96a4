#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "base/count.h"
#include "scattering/atomic_units.h"
#include "scattering/elastic.h"
#include "scattering/free_atom.h"
#include "scattering/incoherent.h"
#include "scattering/phase_shifts.h"
#include "scattering/table_entry.h"
#include "support/files.h"

namespace gado {
namespace {

TEST(ScatteringGenerator, EveryAtomIsNeutralAndNoShellOverfull) {
  for (int Z = 1; Z <= 92; ++Z) {
    int electrons = 0;
    for (const Shell& shell : GroundState(Z)) {
      EXPECT_LE(shell.electrons, 4 * shell.l + 2) << Z;
      electrons += shell.electrons;
    }
    EXPECT_EQ(electrons, Z);
  }
}

// Around a bare nucleus the ZORA level E of an s state is Dirac's, once divided by 1 - E / (2 c^2).
TEST(ScatteringGenerator, OneElectronIonHasDiracsLevels) {
  constexpr int Z = 80;
  constexpr double c2 = kLightSpeed * kLightSpeed, coupling = Z / kLightSpeed;
  const RadialGrid grid = MakeRadialGrid(Z);
  const std::vector<double> charge(grid.r.size(), Z);
  for (const int n : {1, 2, 6}) {
    const double effectiveN = n - 1 + std::sqrt(1 - coupling * coupling);
    const double dirac = c2 / std::hypot(1, coupling / effectiveN) - c2;
    const double zora = SolveBoundState(grid, charge, n, 0, -1).energy;
    EXPECT_NEAR(zora / (1 - zora / (2 * c2)) / dirac, 1, 1e-5) << n;
  }
}

// With one orbital, freedom from self-interaction is all there is to Hartree-Fock. Relativity adds 1e-4.
TEST(ScatteringGenerator, HeliumIsTheHartreeFockAtom) {
  EXPECT_NEAR(SolveAtom(2).orbitals[0].state.energy, -0.917956, 2e-4);
}

// Screening far from the nucleus shifts all low waves alike, so their differences are Coulomb's. The
// semiclassical shifts miss the first of them by 0.02.
TEST(ScatteringGenerator, LowWavesHaveCoulombPhaseShifts) {
  constexpr int Z = 50;
  const RadialGrid grid = MakeRadialGrid(Z);
  std::vector<double> charge;
  for (const double r : grid.r) charge.push_back(Z * std::exp(-r * r / 100));
  const Beam beam = BeamAt(40);
  const std::vector<double> shifts = PhaseShifts(grid, charge, beam);
  for (int l = 1; l <= 4; ++l) {
    EXPECT_NEAR(shifts[l - 1] - shifts[l], std::atan(Z * beam.gamma / beam.k / l), 2e-4) << l;
  }
}

// At large s thousands of waves cancel to a part in 1000, which shows up any roughness in their shifts.
TEST(ScatteringGenerator, WeakPotentialScattersAsBornSays) {
  constexpr double kStrength = 0.01;
  const RadialGrid grid = MakeRadialGrid(1);
  std::vector<double> charge;
  for (const double r : grid.r) charge.push_back(kStrength * std::exp(-r));
  const Beam beam = BeamAt(90);
  const std::vector<double> s = {0, 1, 5, 20, 32};
  const auto f = ElasticAmplitudes(PhaseShifts(grid, charge, beam), beam.k, s);
  for (int i = 0; i < Count(s); ++i) {
    EXPECT_NEAR(std::abs(f[i]) * (1 + s[i] * s[i]) / (2 * beam.gamma * kStrength), 1, 1e-4) << s[i];
  }
}

// One p electron of hydrogen's second shell, spread over its m: S = 1 - R0^2 - 2/5 R2^2, for the radial
// integrals R0 = (1 - s^2) / (1 + s^2)^4 and R2 = 2 s^2 / (1 + s^2)^4 of j0 and j2 (s in 1/bohr). The
// second term is there because the density of each m is not spherical. Two parallel electrons add their
// exchange: S = 2 - 2 R0^2 - 12/5 R2^2.
TEST(ScatteringGenerator, OpenShellCountsTheShapeOfEachOrbital) {
  const RadialGrid grid = MakeRadialGrid(1);
  BoundState state{-0.125, {}};
  for (const double r : grid.r) state.P.push_back(r * r * std::exp(-r / 2) / std::sqrt(24.0));
  const std::vector<double> s = {0.5, 1, 2};
  for (const auto& [electrons, quadrupole] : {std::pair{1, 0.4}, std::pair{2, 2.4}}) {
    const FreeAtom atom{electrons, grid, {{{2, 1, electrons}, state}}};
    const std::vector<double> S = IncoherentFunction(atom, s);
    for (int i = 0; i < Count(s); ++i) {
      const double x = s[i] * s[i], R0 = (1 - x) / std::pow(1 + x, 4), R2 = 2 * x / std::pow(1 + x, 4);
      EXPECT_NEAR(S[i], electrons * (1 - R0 * R0) - quadrupole * R2 * R2, 1e-6) << electrons << " " << s[i];
    }
  }
}

MATCHER(HasTheSameDigits, "") {
  const auto [computed, stored] = arg;
  return std::abs(computed - stored) <= 2e-6 * std::abs(stored);
}

TEST(ScatteringGenerator, StillGivesTheBuiltInTable) {
  using testing::Pointwise;
  for (const int Z : {6, 79}) {
    SCOPED_TRACE(Z);
    const IatElement entry = ComputeTableEntry(Z);
    for (int row = 0; row < kIatRowCount; ++row) {
      ASSERT_THAT(entry.Amp[row], Pointwise(HasTheSameDigits(), IatTable(Z).Amp[row])) << row;
      ASSERT_THAT(entry.Phase[row], Pointwise(HasTheSameDigits(), IatTable(Z).Phase[row])) << row;
    }
    EXPECT_THAT(entry.S, Pointwise(HasTheSameDigits(), IatTable(Z).S));
  }
}

TEST(ScatteringGenerator, WritesWholeEmptyAndPartEntriesAsTheyAreCompiled) {
  const std::string source = ReadFile(SourceDir() / "src/diffraction/scattering_table.inc");
  for (const int Z : {1, 57, 60}) {
    EXPECT_NE(source.find(TableEntryText(Z, IatTable(Z))), std::string::npos) << Z;
  }
}

}  // namespace
}  // namespace gado
