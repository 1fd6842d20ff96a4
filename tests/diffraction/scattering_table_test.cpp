#include "diffraction/scattering_table.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "base/constants.h"
#include "base/count.h"
#include "base/elements.h"

namespace gado {
namespace {

constexpr double kBohr = 0.52917721;  // Angstrom

int Row(double s) { return static_cast<int>(s / kIatRowStep); }
double Gamma(int column) { return 1 + kIatVoltages[column] / 510.99895; }

/// In 1/Angstrom.
double WaveNumber(int column) { return std::sqrt(Gamma(column) * Gamma(column) - 1) / 0.0038615927; }

std::vector<int> ElementsWithAmplitudes() {
  std::vector<int> elements;
  for (int Z = 1; Z <= kElementCount; ++Z) {
    if (IatTable(Z).Amp[0][0] != 0) elements.push_back(Z);
  }
  return elements;
}

TEST(ScatteringTable, LacksMostLanthanidesAndAllBeyondUranium) {
  const IatElement empty;
  for (int Z = -1; Z <= kElementCount + 1; ++Z) {
    const bool outside = Z < 1 || Z > 92, lanthanide = Z >= 57 && Z <= 71;
    const bool noAmplitudes = outside || (lanthanide && Z != 60 && Z != 64 && Z != 69);
    EXPECT_EQ(IatTable(Z).Amp == empty.Amp, noAmplitudes) << Z;
    EXPECT_EQ(IatTable(Z).Phase == empty.Phase, noAmplitudes) << Z;
    EXPECT_EQ(IatTable(Z).S == empty.S, outside || lanthanide || Z == 91) << Z;
  }
}

TEST(ScatteringTable, HydrogenFollowsItsClosedForms) {
  const auto formFactor = [](double s) { return std::pow(1 + s * s * kBohr * kBohr / 4, -2); };
  const IatElement& hydrogen = IatTable(1);
  for (int s = 0; s < kIatIncoherentCount; ++s) {
    EXPECT_NEAR(hydrogen.S[s], 1 - formFactor(s) * formFactor(s), 1e-4) << s;
  }
  // For so weak a scatterer the first Born approximation is nearly exact.
  for (int row = 1; row < kIatRowCount; ++row) {
    const double s = row * kIatRowStep;
    const double born = 2 * Gamma(3) * (1 - formFactor(s)) / (kBohr * s * s);
    EXPECT_NEAR(hydrogen.Amp[row][3] / born, 1, 3e-4) << s;
  }
}

// The figures for s = 0 are themselves a few per cent off, as hydrogen shows.
TEST(ScatteringTable, AgreesWithTheCustomaryAmplitudesAndPhases) {
  const struct {
    int Z;
    double s, amp[kIatVoltageCount], phase[kIatVoltageCount];
  } cases[] = {
      {1, 0, {0.53956, 0.57106, 0.58501, 0.60222}, {0.021835, 0.011403, 0.0096111, 0.0082636}},
      {1, 10, {0.03797, 0.040156, 0.041569, 0.043702}, {0.10665, 0.055626, 0.046535, 0.039395}},
      {6, 0, {2.5385, 2.6187, 2.7926, 2.9237}, {0.10201, 0.054129, 0.044969, 0.038293}},
      {6, 10, {0.17954, 0.19043, 0.19728, 0.20769}, {0.51788, 0.26886, 0.22656, 0.19197}},
      {6, 60.25, {0.0064847, 0.0067627, 0.0069935, 0.0073513}, {1.2572, 0.65092, 0.54636, 0.46282}},
      {17, 0, {4.7069, 5.1598, 5.3666, 5.6495}, {0.22194, 0.12301, 0.10397, 0.08878}},
  };
  for (const auto& [Z, s, amp, phase] : cases) {
    const double tolerance = s == 0 ? 0.05 : 0.01;
    for (int column = 0; column < kIatVoltageCount; ++column) {
      SCOPED_TRACE(testing::Message() << "Z " << Z << ", s " << s << ", column " << column);
      EXPECT_NEAR(IatTable(Z).Amp[Row(s)][column] / amp[column], 1, tolerance);
      EXPECT_NEAR(IatTable(Z).Phase[Row(s)][column] / phase[column], 1, tolerance);
    }
  }
}

TEST(ScatteringTable, AgreesWithTheCustomaryIncoherentFunctions) {
  constexpr int kNodes[] = {1, 2, 10, 65};
  const struct {
    int Z;
    double S[Count(kNodes)];
  } cases[] = {
      {1, {0.23712, 0.6275, 0.99976, 1}},
      {6, {0.93544, 2.55317, 5.04829, 5.99959}},
      {17, {1.42036, 3.93624, 11.83837, 16.81113}},
  };
  for (const auto& [Z, S] : cases) {
    for (int i = 0; i < Count(kNodes); ++i) {
      EXPECT_NEAR(IatTable(Z).S[kNodes[i]] / S[i], 1, kNodes[i] < 10 ? 0.1 : 0.01) << Z << " " << kNodes[i];
    }
  }
}

// Dirac-Fock atoms at 40 kV, computed with ELSEPA (Salvat, Jablonski and Powell, Comput. Phys. Commun. 165
// (2005) 157).
TEST(ScatteringTable, AgreesWithDiracPartialWaves) {
  const struct {
    int Z;
    double s, amp, phase;
  } cases[] = {
      {8, 5, 0.80643, 0.1567}, {35, 10, 0.82409, 0.9210}, {35, 59, 0.039229, 2.9087},
      {79, 2, 6.9574, 0.4220}, {79, 30, 0.22494, 3.4665}, {79, 59, 0.071285, 5.1914},
  };
  for (const auto& [Z, s, amp, phase] : cases) {
    EXPECT_NEAR(IatTable(Z).Amp[Row(s)][1] / amp, 1, s <= 30 ? 0.02 : 0.035) << Z << " " << s;
    EXPECT_NEAR(IatTable(Z).Phase[Row(s)][1], phase, 0.07) << Z << " " << s;
  }
}

/// The integral of |f|^2 over all directions: by Simpson's rule up to s = 60, and from there to the
/// backward direction s = 2 k with |f| falling like 1/s^2.
double CrossSection(const IatElement& element, int column) {
  const auto integrand = [&](int row) { return std::pow(element.Amp[row][column], 2) * row * kIatRowStep; };
  double sum = 0;
  for (int row = 1; row < Row(60); row += 2) {
    sum += kIatRowStep / 3 * (integrand(row - 1) + 4 * integrand(row) + integrand(row + 1));
  }
  const double k = WaveNumber(column);
  sum += integrand(Row(60)) * 60 / 2 * (1 - std::pow(60 / (2 * k), 2));
  return 2 * kPi / (k * k) * sum;
}

TEST(ScatteringTable, ObeysTheOpticalTheorem) {
  for (const int Z : ElementsWithAmplitudes()) {
    for (int column = 0; column < kIatVoltageCount; ++column) {
      const double forward = IatTable(Z).Amp[0][column] * std::sin(IatTable(Z).Phase[0][column]);
      // What the guess beyond the table can be wrong by grows with the atom.
      EXPECT_NEAR(CrossSection(IatTable(Z), column) / (4 * kPi * forward / WaveNumber(column)), 1, 2e-4 * Z)
          << Z << " " << column;
    }
  }
}

// The phase is splined in both directions, so it must not jump by 2 pi in either. Forward it is the
// principal value, since the optical theorem makes the imaginary part of f positive there.
TEST(ScatteringTable, RunsSteadilyAlongSAndTheVoltage) {
  for (const int Z : ElementsWithAmplitudes()) {
    const auto& [Amp, Phase, S] = IatTable(Z);
    for (const double forward : Phase[0]) ASSERT_TRUE(forward > 0 && forward < kPi) << Z;
    for (int row = 1; row < kIatRowCount; ++row) {
      for (int column = 0; column < kIatVoltageCount; ++column) {
        const double rise = Phase[row][column] - Phase[row - 1][column];
        ASSERT_TRUE(rise > 0 && rise < 0.1) << Z << " " << row << " " << column;
        ASSERT_LT(Amp[row][column], Amp[row - 1][column]) << Z << " " << row << " " << column;
      }
      ASSERT_TRUE(std::ranges::is_sorted(Phase[row], std::greater())) << Z << " " << row;
    }
    EXPECT_EQ(S.front(), 0) << Z;
    EXPECT_TRUE(std::ranges::is_sorted(S)) << Z;
    EXPECT_LE(S.back(), Z);
  }
}

// Beyond the reach of the valence shell an atom lies midway between its neighbours, but for a kink of up
// to 0.02 in the phase where a shell closes. One that has converged to the wrong state does not.
TEST(ScatteringTable, RunsSmoothlyFromOneElementToTheNext) {
  for (int Z = 6; Z < kElementCount; ++Z) {
    const IatElement &before = IatTable(Z - 1), &element = IatTable(Z), &after = IatTable(Z + 1);
    if (before.Amp[0][0] * element.Amp[0][0] * after.Amp[0][0] == 0) continue;
    for (const int row : {Row(10), Row(30), Row(60)}) {
      EXPECT_NEAR((before.Amp[row][1] + after.Amp[row][1]) / 2 / element.Amp[row][1], 1, 0.01) << Z;
      EXPECT_NEAR((before.Phase[row][1] + after.Phase[row][1]) / 2, element.Phase[row][1], 0.03) << Z;
    }
    if (before.S[20] * element.S[20] * after.S[20] == 0) continue;
    EXPECT_NEAR((before.S[20] + after.S[20]) / 2, element.S[20], 0.03) << Z;
  }
}

}  // namespace
}  // namespace gado
