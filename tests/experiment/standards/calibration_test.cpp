// Whole calibrations on planted curves.

#include "experiment/standards/calibration.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/powers.h"
#include "experiment/standards/wavelength.h"
#include "support/capture.h"
#include "support/standards.h"

namespace gado {
namespace {

using enum StandardGas;
using testing::HasSubstr;
using testing::Not;

constexpr double kLambdaTolerance = 5e-4, kShapeTolerance = 0.05;

struct Calibration {
  void Add(StandardGas gas, double lambda, const Plate& plate) {
    table.distances.push_back({{SimulateStandard(gas, lambda, plate)}});
  }
  void Run() { StdJob(out.report, settings, table, sector, AllCurves(table)); }

  void ExpectWavelength(double lambda) const {
    for (const CurveRef ref : AllCurves(table)) EXPECT_NEAR(table[ref].Lambda / lambda, 1, kLambdaTolerance);
  }

  /// The largest relative error of a node, once the common factor is taken out.
  double ShapeError() const {
    std::vector<double> ratios = sector.SecR3Div.y;
    for (int node = 0; node < Count(ratios); ++node) ratios[node] /= WornSector(sector.SecR3Div.x[node]);
    const double mean = std::accumulate(ratios.begin(), ratios.end(), 0.0) / Count(ratios);
    for (double& ratio : ratios) ratio = ratio / mean - 1;
    return max_abs(ratios);
  }

  Capture out;
  Settings settings;
  IntTable table;
  SectorFunction sector;
};

CubicSpline TrueSector() {
  std::vector<double> r, values;
  for (int mm = 2; mm <= 80; ++mm) {
    r.push_back(mm);
    values.push_back(WornSector(mm));
  }
  return spline_prepare(r, values);
}

class EitherGas : public testing::TestWithParam<StandardGas> {};

// Only the height of the rings tells the sector from the background, and the smoothing spline takes a few
// percent of that height into its line. How much depends on the noise of a plate: about one in five ends
// between 5 and 9 %. So the shape is judged over several plates.
TEST_P(EitherGas, FindsWavelengthAndSector) {
  constexpr int kPlates = 4;
  double shapeError = 0;
  for (int seed = 1; seed <= kPlates; ++seed) {
    const double lambda = seed % 2 == 0 ? kShorterLambda : kLongerLambda;
    Plate plate = kShortStandardPlate;
    plate.seed = seed;
    Calibration calibration;
    calibration.Add(GetParam(), lambda, plate);
    calibration.Run();
    calibration.ExpectWavelength(lambda);
    const IntCurve& curve = calibration.table[{0, 0}];
    EXPECT_NEAR(curve.s.back() * curve.Lambda, plate.to * plate.Lambda, 1e-12);
    EXPECT_THAT(calibration.out.Text(), HasSubstr("Optimum data are found."));
    EXPECT_THAT(calibration.out.Text(), Not(HasSubstr("Warn")));
    shapeError += calibration.ShapeError() / kPlates;
  }
  EXPECT_LT(shapeError, kShapeTolerance);
}

TEST_P(EitherGas, GivenSectorFunctionIsConfirmed) {
  Calibration calibration;
  const CubicSpline truth = TrueSector();
  SecCheck(calibration.settings, calibration.sector, SectorKind::R3Div, truth.x, truth.y);
  calibration.Add(GetParam(), kShorterLambda, kLongStandardPlate);
  calibration.Run();
  calibration.ExpectWavelength(kShorterLambda);
  EXPECT_LT(calibration.ShapeError(), 0.005);

  const IntCurve& curve = calibration.table[{0, 0}];
  for (int i = 0; i < Count(curve.s); i += 10) {
    EXPECT_NEAR(curve.background[i], ExtraneousScattering(curve.s[i]), 0.02) << curve.s[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Calibration, EitherGas, testing::Values(CCl4, C6H6),
                         [](const auto& info) { return StandardName(info.param); });

TEST(Calibration, TwoDistancesShareOneSectorFunction) {
  for (const bool varyLambda : {false, true}) {
    Calibration calibration;
    calibration.settings.StdVarLambda = varyLambda;
    calibration.Add(CCl4, kShorterLambda, kLongStandardPlate);
    calibration.Add(C6H6, kShorterLambda, kShortStandardPlate);
    calibration.Run();
    calibration.ExpectWavelength(kShorterLambda);
    EXPECT_LT(calibration.ShapeError(), kShapeTolerance);
  }
}

TEST(Calibration, RegularizationDrawsTheSectorToItsData) {
  Calibration calibration;
  calibration.sector.Reg = TrueSector();
  calibration.settings.StdSecRegNum = 1000;
  calibration.Add(CCl4, kLongerLambda, kShortStandardPlate);
  calibration.Run();
  calibration.ExpectWavelength(kLongerLambda);
  EXPECT_LT(calibration.ShapeError(), 0.005);
}

TEST(Calibration, TheFitAloneCanFindTheWavelength) {
  Calibration calibration;
  Settings& settings = calibration.settings;
  settings.StdFindLambda = settings.StdVarSector = false;
  settings.StdVarLambda = true;
  settings.dampType = DampType::Constant;
  const CubicSpline truth = TrueSector();
  SecCheck(settings, calibration.sector, SectorKind::R3Div, truth.x, truth.y);
  calibration.Add(CCl4, 0.0498, kShortStandardPlate);
  calibration.Run();
  calibration.ExpectWavelength(0.0498);
}

TEST(Calibration, BothFormsOfTheSectorAgreeBetweenFewNodes) {
  Plate plate = kShortStandardPlate;
  plate.step = 0.25;
  Calibration calibration;
  calibration.settings.StdSectorR0 = 50;
  calibration.Add(CCl4, kShorterLambda, plate);
  calibration.Run();
  calibration.ExpectWavelength(kShorterLambda);
  const SectorFunction& sector = calibration.sector;
  for (double r = sector.SecTotal.x.front(); r < sector.SecTotal.x.back(); r += 1) {
    const double fitted = SecValue(sector, r, SectorKind::R3Div) * Cube(r / 50);
    EXPECT_NEAR(SecValue(sector, r, SectorKind::Total) / fitted, 1, 0.002) << r;
  }
}

}  // namespace
}  // namespace gado
