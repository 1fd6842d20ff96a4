#include <gmock/gmock.h>

#include <cmath>
#include <numeric>
#include <regex>
#include <sstream>

#include "base/constants.h"
#include "base/format.h"
#include "base/powers.h"
#include "simulation/scan.h"
#include "support/images.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

constexpr double kNozzle = 250, kLambda = 0.05;
const std::string kGeometry = "XResolution=75.0\nYResolution=75.0\nNozToPlate=250.0\n";
const std::string kNoBackground = "IntVarAsymBgl=0\n";
const std::string kRoughCentre = "Xc=181\nYc=138\n";  // a millimetre off

struct CurvePoint {
  double x = 0, intensity = 0, error = 0;
};

std::vector<CurvePoint> CurveOf(const std::string& report) {
  std::istringstream table(From(From(report, "|    Error"), "--\n").substr(3));
  std::vector<CurvePoint> curve;
  for (CurvePoint point; table >> point.x >> point.intensity >> point.error;) curve.push_back(point);
  return curve;
}

/// The planted density at a point of the curve against s, and the printed intensity as a density.
std::pair<double, double> PlantedAndFound(const CurvePoint& point) {
  const double angle = 2 * std::asin(kLambda * point.x / (4 * kPi));
  return {RingPattern(kNozzle, kLambda)(kNozzle * std::tan(angle)),
          point.intensity * std::pow(std::cos(angle), 3)};
}

/// The curve against s is the planted one, less `lowered`, times sec^3.
void ExpectCurve(const std::string& report, double lowered = 0) {
  const std::vector<CurvePoint> curve = CurveOf(report);
  EXPECT_GT(curve.size(), 100);
  for (const CurvePoint& point : curve) {
    const auto [planted, found] = PlantedAndFound(point);
    EXPECT_NEAR(found / (planted - lowered), 1, 0.005) << point.x;
  }
}

/// The same within the printed errors, where what the curve shares with the background is loosely fixed.
void ExpectCurveWithinErrors(const std::string& report, double lowered) {
  const std::vector<CurvePoint> curve = CurveOf(report);
  EXPECT_GT(curve.size(), 100);
  for (const CurvePoint& point : curve) {
    const auto [planted, found] = PlantedAndFound(point);
    const double error = point.error * found / point.intensity;
    EXPECT_NEAR(found, planted - lowered, error) << point.x;
  }
}

/// By how much the curve lies below the planted one on the mean.
double Lowered(const std::string& report) {
  const std::vector<CurvePoint> curve = CurveOf(report);
  double sum = 0;
  for (const CurvePoint& point : curve) {
    const auto [planted, found] = PlantedAndFound(point);
    sum += planted - found;
  }
  return sum / static_cast<double>(curve.size());
}

/// 122 x 95 mm, with the sector centre 0.2 mm from an off-centre beam.
struct IntScanJob : testing::Test {
  RunResult Run(const std::string& keys, const std::string& baseKeys = "", const std::string& before = "") {
    if (!std::filesystem::exists(dir.Path() / "a.tif")) {
      WriteImage(dir, "a.tif", SimulatePlate(scanner, plate));
    }
    std::filesystem::remove(dir.Path() / "job_1.ks");
    return RunJob(dir, BaseField("picfiles=a.tif\n" + baseKeys) + ImageField("a.tif", keys) + before +
                           "IMAGE=INTSCAN,a.tif\n");
  }

  void ExpectCentres(const std::string& report, double tolerance) const {
    EXPECT_LT(Distance(PairAfter(report, "Center, mm"), plate.centre), tolerance);
    EXPECT_LT(Distance(PairAfter(report, "Sector, mm"), plate.sectorCentre), tolerance);
    EXPECT_NEAR(NumbersAfter(report, "Misalignment, mm:").at(0), 0.2, 0.002);
  }

  /// Each coordinate of the two centres, and the misalignment, within so many of their printed errors.
  void ExpectWithinErrors(const std::string& report, double errors) const {
    for (const auto& [label, truth] :
         {std::pair{"Center, mm", plate.centre}, {"Sector, mm", plate.sectorCentre}}) {
      const std::vector<double> found = NumbersAfter(report, label);  // x, y and their errors
      EXPECT_LT(std::abs(found.at(0) - truth.x), errors * found.at(2)) << label;
      EXPECT_LT(std::abs(found.at(1) - truth.y), errors * found.at(3)) << label;
    }
    const std::vector<double> misalignment = NumbersAfter(report, "Misalignment, mm:");
    EXPECT_LT(std::abs(misalignment.at(0) - Distance(plate.centre, plate.sectorCentre)),
              errors * misalignment.at(1));
  }

  TempDir dir;
  Scanner scanner = {.dpi = 75, .noise = 0.003, .dust = 0.001};
  Exposure plate = {.columns = 360,
                    .rows = 280,
                    .centre = {62.3, 46.1},
                    .sectorCentre = {62.46, 45.98},
                    .intensity = RingPattern(kNozzle, kLambda)};
};

TEST_F(IntScanJob, APlantedPlateComesBackFromAGivenOrASoughtCentre) {
  for (const std::string& centre : {kRoughCentre, std::string()}) {
    const std::string report = Run(kGeometry + kNoBackground + centre).report;
    EXPECT_THAT(report, HasSubstr(centre.empty() ? "Center (approx): (" : "Skiped. Input values used."));
    EXPECT_THAT(report, HasSubstr("Optimum data are found."));
    EXPECT_THAT(report, Not(HasSubstr("Warning!")));
    ExpectCentres(report, 0.005);
    ExpectCurve(report);
    EXPECT_NEAR(NumbersAfter(report, "R-factor:").at(0), 0.3, 0.02);
    const double specks = scanner.dust * NumbersAfter(report, "used points:").at(0);
    EXPECT_NEAR(NumbersAfter(report, "Points removed:").at(0), specks, 3 * std::sqrt(specks));
  }
}

TEST_F(IntScanJob, AFineScanIsFittedToItsOptimum) {
  // At 600 dpi nearly every step takes the beam into another pixel.
  scanner.dpi = 600;
  plate = {.columns = 1181,
           .rows = 945,
           .centre = {25.3, 19.8},
           .sectorCentre = {25.46, 19.68},
           .intensity = RingPattern(kNozzle, kLambda)};
  const std::string start = "Xc=617\nYc=467\n";  // 0.85 mm off
  const std::string report =
      Run("XResolution=600.0\nYResolution=600.0\nNozToPlate=250.0\n" + kNoBackground + start).report;
  EXPECT_THAT(report, HasSubstr("Optimum data are found."));
  ExpectWithinErrors(report, 3);
  EXPECT_NEAR(NumbersAfter(report, "R-factor:").at(0), 0.3, 0.02);
}

TEST_F(IntScanJob, TheSearchFindsACentreFarFromEveryCandidate) {
  // The candidates lie 9 pixels apart, and the beam 4.5 pixels from them along either side: 2.2 mm. Beyond
  // about 1 mm the circles are no more even than far off.
  plate.columns = plate.rows = 900;
  plate.centre = {455 * 25.4 / 75, 455 * 25.4 / 75};
  plate.sectorCentre = {plate.centre.x + 0.16, plate.centre.y - 0.12};
  const std::string report = Run(kGeometry + kNoBackground + "IntRto=60.0").report;
  const std::vector<double> found = NumbersAfter(report, "Center (approx):");
  EXPECT_LT(Distance({(found.at(0) + 0.5) * 25.4 / 75, (found.at(1) + 0.5) * 25.4 / 75}, plate.centre), 0.7);
  EXPECT_THAT(report, HasSubstr("Optimum data are found."));
  ExpectCentres(report, 0.005);
}

TEST_F(IntScanJob, NeitherNewWeightsNorSpecksAtTheRimFreezeTheFit) {
  scanner = {.dpi = 200, .noise = 0.003, .dust = 0.01};
  plate.columns = 960;
  plate.rows = 750;
  const std::string report =
      Run(kGeometry + kNoBackground + "XResolution=200.0\nYResolution=200.0\nXc=484\nYc=368").report;
  ExpectCentres(report, 0.005);
}

TEST_F(IntScanJob, OnlyAStepWithEveryClassFreeUnderRobustWeightsEndsTheFit) {
  // With limits that any step meets, the fit must still reach the stage of the robust weights, and take a
  // step under them.
  for (const char* limits : {"ImgIntVecNorm=100.0\nImgCenVecNorm=100.0\nImgSecVecNorm=100.0", ""}) {
    const std::string report = Run(kGeometry + kNoBackground + kRoughCentre, limits).report;
    const std::string course = report.substr(0, report.find(" Optimum data are found."));
    ASSERT_NE(course.size(), report.size()) << limits;
    const std::string lastTwo = course.substr(course.rfind(" X^2=", course.rfind(" X^2=") - 1));
    EXPECT_NE(lastTwo.find("(g)", lastTwo.find("(g)") + 1), std::string::npos) << lastTwo;
    EXPECT_GT(NumbersAfter(report, "Points removed:").at(0), 0);
    ExpectCentres(report, 0.005);
  }
}

TEST_F(IntScanJob, TheErrorsMatchTheScatterOfTheCurve) {
  scanner.dust = 0;
  const std::string report =
      Run(kGeometry + kNoBackground + "IntStepType=rconst\nIntStep=0.3", "ImgPrintIntR=1\nImgPrintBlc=1")
          .report;
  const std::vector<CurvePoint> curve = CurveOf(report);
  double squares = 0;
  for (const CurvePoint& point : curve) {
    squares += std::pow((point.intensity - plate.intensity(point.x)) / point.error, 2);
  }
  EXPECT_NEAR(std::sqrt(squares / static_cast<double>(curve.size())), 1, 0.2);
}

TEST_F(IntScanJob, TheCentresScatterOverSeedsAsTheirPrintedErrors) {
  // Noise in proportion to a density that falls fourfold from the middle out: the inner rings, which fix
  // the centres best, are the noisiest. X^2 / (N - p) times the inverse of the normal matrix, which takes
  // every pixel to scatter alike, gave errors that the scatter exceeded 1.57 and 1.61 times. The error of
  // the misalignment, which took the two centres for independent, was 2.2 times its scatter.
  constexpr int kSeeds = 40;
  scanner.dust = 0;
  plate.intensity = [](double R) {
    return 0.2 + 0.9 * std::exp(-R / 12) * (1 + 0.3 * std::sin(2 * kPi * R / 3.7));
  };
  std::vector<double> beam, sector, misalignment;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    scanner.seed = seed;
    std::filesystem::remove(dir.Path() / "a.tif");
    const std::string report =
        Run(kGeometry + kNoBackground + kRoughCentre + "IntRfr=7.0\nIntRto=40.0").report;
    ASSERT_THAT(report, Not(HasSubstr("Warning!"))) << seed;
    for (const auto& [label, truth, off] :
         {std::tuple{"Center, mm", plate.centre, &beam}, {"Sector, mm", plate.sectorCentre, &sector}}) {
      const std::vector<double> found = NumbersAfter(report, label);  // x, y and their errors
      off->push_back((found.at(0) - truth.x) / found.at(2));
      off->push_back((found.at(1) - truth.y) / found.at(3));
    }
    const std::vector<double> found = NumbersAfter(report, "Misalignment, mm:");
    misalignment.push_back((found.at(0) - Distance(plate.centre, plate.sectorCentre)) / found.at(1));
  }
  // The root mean square of 2 kSeeds such ratios is 1 within about 1 / sqrt(4 kSeeds) = 0.08.
  const auto rms = [](const std::vector<double>& ratios) {
    return std::sqrt(std::inner_product(ratios.begin(), ratios.end(), ratios.begin(), 0.0) /
                     static_cast<double>(ratios.size()));
  };
  EXPECT_NEAR(rms(beam), 1, 0.25);
  EXPECT_NEAR(rms(sector), 1, 0.25);
  EXPECT_NEAR(rms(misalignment), 1, 0.3);  // of kSeeds, within about 0.11
}

TEST_F(IntScanJob, WhereTheNoiseFallsFifteenfoldOutwardTheCentresLieWithinTheirErrors) {
  // With noise in proportion to a density that falls fifteenfold, many pixels of the inner rings lie where
  // the biweight's pull falls off again. On derivatives that took the curve's spline for local the robust
  // functional seemed to have no minimum here; on the spline's own it has, and its errors hold.
  scanner.dust = 0;
  plate.intensity = [](double R) {
    return 0.08 + 1.2 * std::exp(-R / 10) * (1 + 0.3 * std::sin(2 * kPi * R / 3.7));
  };
  const std::string report = Run(kGeometry + kNoBackground + kRoughCentre + "IntRfr=7.0\nIntRto=40.0").report;
  EXPECT_THAT(report, HasSubstr("Optimum data are found."));
  ExpectWithinErrors(report, 3);
}

TEST_F(IntScanJob, TheOuterEndOfTheCurveReachesItsOptimum) {
  // A plate of 100 mm square with the curve run out to 55 mm, into its corners: the last intensities rest on
  // few pixels each, and their steps die out long after those of the rest of the curve. Stopped on the norm
  // of the whole step, the last one was 5.7 errors off.
  scanner.dpi = 300;
  plate = {.columns = 1181,
           .rows = 1181,
           .centre = {50.137, 49.712},
           .sectorCentre = {50.29, 49.583},
           // Rings that die out well before the corners, where a natural spline ends straight.
           .intensity = [](double R) {
             return 0.4 + 0.002 * R + 0.05 * std::exp(-Square((R - 25) / 10)) * std::sin(2 * kPi * R / 4.3);
           }};
  const std::string keys =
      "XResolution=300.0\nYResolution=300.0\nNozToPlate=250.0\nIntRfr=10.0\nIntRto=55.0\n";
  const std::string report =
      Run(keys + kNoBackground + "Xc=593\nYc=588\n", "ImgPrintIntR=1\nImgPrintBlc=1").report;
  EXPECT_THAT(report, HasSubstr("Optimum data are found."));
  const std::vector<CurvePoint> curve = CurveOf(report);
  ASSERT_GT(curve.size(), 3);
  for (auto point = curve.end() - 3; point != curve.end(); ++point) {
    EXPECT_NEAR(point->intensity, plate.intensity(point->x), 3 * point->error) << point->x;
  }
}

TEST_F(IntScanJob, TwoStartsReachTheSameCurveAtAFineScan) {
  // At 1200 dpi, on derivatives that took the curve's spline for local, an end of the curve came to rest
  // nearly 3 errors apart from these two starts, and each fit said it had found the optimum.
  scanner.dpi = 1200;
  plate = {.columns = 1417,
           .rows = 1417,
           .centre = {15.13, 14.93},
           .sectorCentre = {15.29, 14.81},
           .intensity = RingPattern(kNozzle, kLambda)};
  const std::string keys =
      "XResolution=1200.0\nYResolution=1200.0\nNozToPlate=250.0\nIntRfr=3.0\nIntRto=14.0\n" + kNoBackground;
  std::vector<std::vector<CurvePoint>> curves;
  for (const char* start : {"Xc=684\nYc=684\n", "Xc=732\nYc=732\n"}) {  // 0.5 mm off either way
    const std::string report = Run(keys + start, "ImgPrintIntR=1").report;
    EXPECT_THAT(report, HasSubstr("Optimum data are found.")) << start;
    curves.push_back(CurveOf(report));
  }
  ASSERT_EQ(curves[0].size(), curves[1].size());
  const std::size_t K = curves[0].size();
  ASSERT_GT(K, 5);
  for (const std::size_t k : {0UL, 1UL, K - 3, K - 2, K - 1}) {
    EXPECT_NEAR(curves[0][k].intensity, curves[1][k].intensity, 2 * curves[0][k].error) << curves[0][k].x;
  }
}

TEST_F(IntScanJob, TheSectorFunctionIsTakenInThePlaneOfTheSector) {
  const auto opening = [](double r) { return 1 + 0.2 * std::sin(r / 12); };
  plate.sector = [&](double Rs) { return opening(Rs * (kNozzle - 20) / kNozzle); };
  std::string sector = "SECTOR=R3DIV,<s>,</s>\n<s>\n";
  for (double r = 10; r <= 60; ++r) sector += Format("%f %f\n", r, opening(r));
  const std::string keys = kGeometry + kNoBackground + "UseSector=1\nSecToPlate=20.0\n";
  const std::string report = Run(keys, "", sector + "</s>\n").report;
  EXPECT_THAT(report, Not(HasSubstr("Insufficient")));
  ExpectCentres(report, 0.005);
  ExpectCurve(report);
  EXPECT_THAT(Run(keys).report, HasSubstr("Sector function is not ready!"));
}

TEST_F(IntScanJob, TheBackgroundTakesUpAnUnevenVeil) {
  plate.background = [](PlatePoint point) { return 0.02 * (point.x - 62.3) / 122; };
  const std::string report = Run(kGeometry, "WriteAsymBglImg=1\nWriteWeightsImg=1").report;
  EXPECT_LT(Distance(PairAfter(report, "Center, mm"), plate.centre), 0.005);
  EXPECT_NEAR(NumbersAfter(report, "R-factor:").at(0), 0.3, 0.02);
  // What the background has in common all round a ring is taken from the curve: at least what keeps the
  // knots above 0 on the falling side. How much more, the data tell only by the factor (Rs / R)^3, and the
  // curve's errors say so.
  const double lowered = Lowered(report), BglMax = NumbersAfter(report, "asymmetric background:").at(0);
  EXPECT_GT(lowered, 0.005);
  EXPECT_LT(lowered, BglMax);
  ExpectCurveWithinErrors(report, lowered);

  const Raster background = ReadImage(dir, "addbgl_a.tif"), weights = ReadImage(dir, "weights_a.tif");
  EXPECT_GT(background(136, 330), background(136, 40) + 50);
  EXPECT_EQ(weights(136, 184), 0);
  EXPECT_THAT(weights.Row(136), Contains(testing::Gt(250)));
}

TEST_F(IntScanJob, WithTheBackgroundTheFitSaysOptimumOnlyAtTheOptimum) {
  // The background shares with the curve what is common to a ring, and only exact derivatives lead along
  // that valley; short steps there may not pass for the optimum.
  scanner.seed = 2;  // with this noise, a fit that stops on short steps is 5.7 errors off in the misalignment
  plate.centre = {61.3137, 47.2787};
  plate.sectorCentre = {61.4337, 47.1187};
  plate.intensity = [](double R) {
    return 0.30 + 0.20 * std::exp(-Square((R - 25) / 30)) +
           0.10 * std::exp(-R / 45) * std::sin(2 * kPi * R / 4.3 + 0.4) +
           0.03 * std::sin(2 * kPi * R / 7.9 + 1.1);
  };
  plate.background = [](PlatePoint point) {
    const double x = point.x / 122, y = point.y / 95;
    return 0.034 *
           (0.25 + 0.35 * x + 0.15 * y + 0.15 * std::exp(-Square((x - 0.3) / 0.3) - Square((y - 0.7) / 0.3)));
  };
  const std::string report = Run(kGeometry + "Xc=183\nYc=140\n").report;
  if (report.find("Optimum data are found.") == std::string::npos) {
    EXPECT_THAT(report, HasSubstr("Maximum number of iterations exceeded."));
  }
  ExpectWithinErrors(report, 3);  // wherever it stops, the valley has been followed to the optimum
}

TEST_F(IntScanJob, EachCentreCanBeHeld) {
  plate.centre = {184.5 * 25.4 / 75, 136.5 * 25.4 / 75};
  plate.sectorCentre = {plate.centre.x + 0.16, plate.centre.y - 0.12};
  const std::string held = kGeometry + kNoBackground + "Xc=184\nYc=136\nIntVarCentre=0\n";
  ExpectCentres(Run(held + "IntVarSecCentre=1").report, 0.002);

  const std::string given = Format("rXs=%f\nrYs=%f\n", plate.sectorCentre.x, plate.sectorCentre.y);
  const std::string report = Run(held + given, "ImgPrintAllCorrs=1").report;
  EXPECT_NEAR(NumbersAfter(report, "R-factor:").at(0), 0.3, 0.02);
  EXPECT_THAT(report, HasSubstr(Format(" %d infinity correlations.", 115 + 114 + 113 + 112)));

  // Tied to the beam, the sector centre cannot take up the misalignment. The common centre then lies on
  // the far side of the beam from the sector: there (Rs / R)^3, which falls towards the sector, is matched
  // by a curve that falls outwards.
  const std::string together = Run(kGeometry + kNoBackground + kRoughCentre + "IntVarSecCentre=0").report;
  const PlatePoint tied = PairAfter(together, "Center, mm");
  EXPECT_LT(Distance(tied, plate.centre), 0.3);
  EXPECT_GT(Distance(tied, plate.sectorCentre), Distance(plate.centre, plate.sectorCentre));
  EXPECT_EQ(Distance(tied, PairAfter(together, "Sector, mm")), 0);
}

TEST_F(IntScanJob, TheDigitsDoNotDependOnTheThreads) {
  const auto digits = [&](int threads) {
    const std::string keys =
        Format("CpuNum=%d\nIntScanIter=10\nImgPrintAllCorrs=1\nImgPrintIntCorrs=1", threads);
    const std::regex varying(R"(\([0-9.]+ sec\)|[0-9.]+ seconds|[0-9]+ Mb)");
    return std::regex_replace(From(Run(kGeometry, keys).report, "Phase 0"), varying, "");
  };
  const std::string one = digits(1);
  EXPECT_THAT(one, HasSubstr("Minimal corr.: "));
  EXPECT_EQ(digits(3), one);
  EXPECT_EQ(digits(8), one);
}

TEST_F(IntScanJob, ASecondFitReadsThePlateAgainAndStartsFromTheFittedCentres) {
  std::filesystem::create_directory(dir.Path() / "scans");
  Raster negative = SimulatePlate(scanner, plate);
  for (Pixel& value : negative.All()) value = static_cast<Pixel>(65535 - value);
  WriteImage(dir, "scans/a.tif", negative, Photometric::BlackIsZero);
  const std::string report =
      RunJob(dir, BaseField("picfiles=scans/a.tif") + ImageField("scans/a.tif", kGeometry + kNoBackground) +
                      "IMAGE=INTSCAN,scans/a.tif,all,b.tif,all\n")
          .report;
  const std::string second = From(report, "Job time");
  EXPECT_THAT(second, ContainsRegex("  1 X[^\n]*D_c_s=(1.9|2.0)"));
  ExpectCentres(second, 0.01);
  EXPECT_EQ(NumbersAfter(second, "Average blackness:"), NumbersAfter(report, "Average blackness:"));
  EXPECT_THAT(From(second, "(incorrect image file name)"),
              testing::AllOf(HasSubstr("name"), Not(HasSubstr("Phase"))));
  EXPECT_EQ(ReadImage(dir, "curve_a.tif").Columns(), 800);
}

TEST_F(IntScanJob, WithoutANozzleDistanceTheCurveRunsOverTheRadius) {
  const std::string report =
      Run("XResolution=75.0\nYResolution=75.0\nIntStepType=rconst\nIntStep=0.5", "IntScanIter=2").report;
  EXPECT_THAT(report, HasSubstr("Maximum number of iterations exceeded."));
  EXPECT_THAT(report, HasSubstr("Nozzle-to-Plate distance is not configured"));
  EXPECT_EQ(CurveOf(report).at(0).x, 15.5);
}

TEST_F(IntScanJob, WhatCannotBeFittedGetsAMessage) {
  const std::pair<std::string, const char*> cases[] = {
      {"NozToPlate=250.0", "X-resolution of a.tif picture"},
      {"XResolution=75.0\nYResolution=75.0", "Nozzle-To-Plate distance incorrect."},
      {kGeometry + "MinT=9\nMaxT=9", "Icorrect relation between MaxT & MinT."},
      {kGeometry + "fog=3.0", "No usable pixel in a.tif. "},
      {kGeometry + "IntRfr=100.0\nIntRto=120.0", "No usable pixel in a.tif between"},
      {kGeometry + "IntRfr=0.0\nfog=0.03", "No usable pixel near R=0."},
      {kGeometry + "IntRfr=20.0\nIntRto=20.7", "must have 3 to 4000 points"},
      {kGeometry + "IntStep=1.0e-300", "must have 3 to 4000 points"},
      {kGeometry + "ImgNbglX=2000000000", "background knots"},
      {kGeometry + "rXs=1.0e300", "cannot be computed"},
      {kGeometry + "MaxBgl=1.0e300", "IntScan> "},
  };
  for (const auto& [keys, message] : cases) {
    const RunResult run = Run(keys);
    EXPECT_EQ(run.exitCode, 1) << keys;
    EXPECT_THAT(run.report, HasSubstr(message)) << keys;
  }
}

TEST(PlateExample, GivesThePlantedCurveThroughTheWedge) {
  const std::string report = RunExample(TempDir(), "plate").report;
  EXPECT_LT(Distance(PairAfter(report, "Center, mm"), {62.3, 46.1}), 0.005);
  ExpectCurve(report);
}

}  // namespace
}  // namespace gado
