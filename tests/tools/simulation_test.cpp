#include <gmock/gmock.h>

#include <cmath>

#include "base/tokens.h"
#include "simulation/example_curves.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"

namespace gado {
namespace {

TEST(Simulation, NoiseIsNormalAndFollowsItsSeed) {
  LoadedJob loaded(PhosgeneJob());
  const Plate plate = {.from = 2, .to = 42, .step = 0.001, .scale = 0.8, .noise = 0.01, .seed = 7};
  const IntCurve curve = SimulateCurve(loaded.job.molecules, plate);
  ASSERT_EQ(Count(curve.s), 40001);
  double mean = 0, variance = 0, within = 0;
  for (int p = 0; p < Count(curve.s); ++p) {
    const double sM = curve.s[p] * (curve.I[p] / SmoothBackground(curve.s[p]) - 1);
    const double deviate = (sM - 0.8 * curve.sMth[p]) / 0.01;
    mean += deviate / Count(curve.s);
    variance += deviate * deviate / Count(curve.s);
    within += (std::abs(deviate) < 1) / 40001.0;
  }
  EXPECT_NEAR(mean, 0, 0.015);
  EXPECT_NEAR(variance, 1, 0.021);
  EXPECT_NEAR(within, 0.6827, 0.007);

  EXPECT_EQ(loaded.AddCurve(plate).I, curve.I);
  Plate other = plate;
  ++other.seed;
  EXPECT_NE(loaded.AddCurve(other).I, curve.I);
}

// Compared as numbers, since a last digit may differ between mathematical libraries.
TEST(Simulation, TheExamplesHoldTheCurvesOfTheirTrueModels) {
  for (const auto& folder : std::filesystem::directory_iterator(SourceDir() / "examples")) {
    if (!std::filesystem::exists(folder.path() / "truth.job")) continue;
    SCOPED_TRACE(folder.path().string() + " needs: make example-curves");
    const std::vector<std::string> stored = Split(ReadFile(ExampleJobFile(folder)));
    const std::vector<std::string> simulated = Split(WithSimulatedCurves(folder));
    ASSERT_EQ(stored.size(), simulated.size());
    for (int i = 0; i < Count(stored); ++i) {
      if (stored[i] != simulated[i]) {
        ASSERT_NEAR(ToNumber(stored[i]).value_or(NAN), ToNumber(simulated[i]).value_or(NAN), 1e-5);
      }
    }
  }
}

}  // namespace
}  // namespace gado
