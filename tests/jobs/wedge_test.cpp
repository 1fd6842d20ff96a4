/*
 * Gives simulated scans of a density wedge to the WEDGE command and checks the areas it finds,
 * their densities and its complaints. The fixture's Run stores an image as w.tif in a temporary
 * folder and runs the commands there; the tests then look at the report, at the histogram and at
 * the images that the program leaves beside it. Manual and Input build the commands whose data
 * stand in a tagged field. Without noise the pixel values are exact, so many expected counts can
 * be worked out by hand.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "base/format.h"
#include "simulation/scan.h"
#include "support/images.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A new fixture is made for each test, so its folder starts empty, but one test may call Run
// several times.
struct Wedge : testing::Test {
  /// Runs the commands with this image as w.tif.
  RunResult Run(const Raster& image, const std::string& commands, const std::string& keys = "") {
    // A run takes the first free report number, so a report left by an earlier call would send the
    // new one to job_2.ks. Removing a file that is not there does no harm.
    std::filesystem::remove(dir.Path() / "job_1.ks");
    WriteImage(dir, "w.tif", image);
    return RunJob(dir, BaseField("picfiles=w.tif\n" + keys) + commands);
  }

  TempDir dir;
  const Raster twoSteps = SimulateWedge({.bits = 8}, {0.1, 1.0}, 50, 40);  // of the values 52 and 230
};

// The lines must bring their own line ends. Each gives a density, then optionally a centre and
// four corners, as x and y.
std::string Manual(const std::string& lines) {
  return "WEDGE=MANUAL,w.tif,x,<a>,</a>\n<a>\n" + lines + "</a>\n";
}
std::string Input(const std::string& lines) { return "WEDGE=INPUT,<c>,</c>\n<c>\n" + lines + "</c>\n"; }

TEST_F(Wedge, APlantedWedgeGivesItsDensities) {
  const std::vector<double> steps = {0.05, 0.2, 0.4, 0.6, 0.9, 1.2, 1.6, 2.0};
  const Scanner scanner = {.noise = 0.01, .dust = 0.002, .saturation = 3.0};
  const RunResult run =
      Run(SimulateWedge(scanner, steps, 120, 150), "WEDGE=AUTO,w.tif,0.05,0.2,0.4,0.6,0.9,1.2,1.6,2.0\n");
  const std::string points = From(run.report, "D-Standard    D-Image");
  for (const double standard : steps) {
    // The rounding, and three standard errors of the 221 pixels that an area starts with.
    const double tolerance = 0.0005 + 3 * scanner.noise * standard / std::sqrt(221);
    // At a density of 2.0 the tolerance is 0.0005 + 0.06/14.9, about 0.0045; at 0.05 the rounding
    // is nearly all of it.
    EXPECT_THAT(NumbersAfter(points, Format("      %.3f  ", standard)),
                ElementsAre(testing::DoubleNear(ScannedDensity(scanner, standard), tolerance)));
  }
  EXPECT_THAT(run.report, HasSubstr("  1.600000 \n  2.000000 \n\n")) << "seven to a line";
}

TEST_F(Wedge, UniformAreasGrowUpToTheEdgesOfTheirSteps) {
  const RunResult run = Run(twoSteps, "WEDGE=AUTO,w.tif,0.1,1.0\n");
  for (const char* area : {"1 Tmid=52.000000  Sig=0.000000  Npo=", "2 Tmid=230.000000  Sig=0.000000  Npo="}) {
    // The areas start with 221 points and may grow to the 2000 of their step. A Sig of 0 shows
    // that none has taken in pixels of the other step.
    EXPECT_THAT(NumbersAfter(run.report, area), ElementsAre(testing::Gt(700))) << run.report;
  }
  const std::string histogram = dir.Read("histogram.dat");
  EXPECT_THAT(histogram, HasSubstr("\n     52    2000 \n     53       0 \n"));
  EXPECT_THAT(histogram, testing::EndsWith("\n    255       0 \n"));
}

TEST_F(Wedge, FixedAreasAreDiamondsAlongTheMiddleRow) {
  const RunResult run = Run(twoSteps, "WEDGE=AUTO,w.tif,0.1,1.0\n", "MoveWedArea=no\ndebug=1\n");
  // The second step is centred at x = 75 on row 20, and the corners lie 10 pixels away. Such a
  // diamond holds 2*10*11 + 1 = 221 points.
  EXPECT_THAT(run.report, HasSubstr("  Polygon>   1: \n       85       20 \n       75       30 \n"));
  EXPECT_THAT(run.report, HasSubstr("    2  mid=230.000000  s^2=0.000000  [221 points] \n"));
  EXPECT_THAT(run.report,
              HasSubstr(" Areas do not change.  Search of areas is complited after 0 iterations."));
  // The value 0 does not occur in the scan itself, so counting it counts the marks: four corners
  // for each of two areas here, and the 40 border pixels of each below.
  EXPECT_EQ(CountValues(ReadImage(dir, "itemp.tif"))[0], 2 * 4);
  EXPECT_EQ(CountValues(ReadImage(dir, "iwedge.tif"))[0], 2 * 40);
  EXPECT_EQ(dir.Read("w_wedge.tif"), dir.Read("iwedge.tif"));
}

TEST_F(Wedge, GivenCornersAreUsedAndASpeckIsLeftOut) {
  Raster image = twoSteps;
  image(5, 5) = 152;
  const std::string areas = "# dark first\n1.0 70 20 60 10 79 10 79 29 60 29\n0.1 5 5 0 0 9 0 9 9 0 9\n";
  const RunResult run = Run(image, Manual(areas), "MoveWedArea=no\n");
  // Of the 100 points, 99 are 52 and one is 152: the mean is 53, and s^2 is (99*1 + 99*99)/99 =
  // 100. Without the speck, 99 points of 52 remain, and its pixel is set to 0 in the result.
  EXPECT_THAT(run.report, HasSubstr("2  mid=53.000000  s^2=100.000000  [100 points]"));
  EXPECT_THAT(run.report, HasSubstr("1 Tmid=230.000000  Sig=0.000000  Npo=400 \n"));
  EXPECT_THAT(run.report, HasSubstr("2 Tmid=52.000000  Sig=0.000000  Npo=99 \n"));
  EXPECT_EQ(ReadImage(dir, "w_wedge.tif")(5, 5), 0);
}

TEST_F(Wedge, OneMissingCornerMakesAllAreasDiamonds) {
  const RunResult run = Run(twoSteps, Manual("3.2 70 20 60 10 79 10 79 29 60 29\n0.1 12 15\n"));
  // The first line has all its corners, a square of 400 points, but the second has none, so both
  // areas fall back to diamonds of 221.
  EXPECT_THAT(run.report, HasSubstr("1  mid=230.000000  s^2=0.000000  [221 points]"));
}

TEST_F(Wedge, ASaturatedStepIsLeftOut) {
  const RunResult run = Run(SimulateWedge({.bits = 8}, {0.1, 4.0}, 50, 40), "WEDGE=AUTO,w.tif,0.1,4.0\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.report, HasSubstr("Area 2 (D-Standard 4.000) is saturated"));
  EXPECT_THAT(run.report, Not(testing::ContainsRegex("\\b(inf|nan)\\b")));
}

TEST_F(Wedge, FaultsEndTheJob) {
  // Thirty areas on an image 100 pixels wide leave about 3 pixels for each, far less than the 21
  // of a diamond.
  std::string crowded;
  for (int i = 0; i < 30; ++i) crowded += ",0.1";
  // Names are matched by letter case, and a density written as the integer 1 is not recognized.
  // The density 3.2 is refused as a calibration point, although Manual accepts it above.
  const std::pair<std::string, const char*> cases[] = {
      {"WEDGE=AUTO,W.tif,0.1,0.2\n", "Bad WEDGE=AUTO string. (incorrect image file name)."},
      {"WEDGE=AUTO,w.tif,0.1,1\n", "Bad WEDGE string. (standard data not found)."},
      {"WEDGE=AUTO,w.tif" + crowded + "\n", "Wedge areas are too close to each other."},
      {Manual("0.1 99999999999 20\n"), "Wedge is too small."},
      {Manual("0.1 5 5 0 3 9 3 8 3 1 3\n"), "Zero polygon."},
      {Manual(""), "Std wedge data not found."},
      {Manual("0.1\n\n"), " Incorrect D-value: -1.000000 \n"},
      {Manual("0.1 -1 5 0 0 9 0 9 9 0 9\n"), " Incorrect wedge areas. \n"},
      {Manual("0.1\n <a> again\n"), "Multiple wedge data fields found."},
      {"WEDGE=MANUAL,w.tif,<a>,</a>\n<a>x\n", "Wedge data field not found."},
      {"WEDGE=INPUT,<c>,</c>\n</c>\n<c>\n", "field not closed! End Tag (</c>) not found!"},
      {"WEDGE=INPUT,<c>\n", "Bad WEDGE=INPUT string. (tags not found)."},
      {Input("0.1 0.1\n\n"), "Insufficient number of calibration points!"},
      {Input("0.1 0.1\n0.2\n"), "Calibration point 2 needs two numbers"},
      {Input("0.1 0.1\n1.0 3.2\n"), "Strange D-value 3.200000 (2 point)."},
      {Input("nan 0.1\n1.0 1.0\n"), "Calibration point 1 needs two numbers: nan 0.1"},
      {Input("-0.1 0.1\n1.0 1.0\n"), "Strange D-std value -0.100000 (1 point)."},
  };
  for (const auto& [commands, message] : cases) {
    // The fresh report of each call ensures that a message found here belongs to this case.
    const RunResult run = Run(twoSteps, commands);
    EXPECT_EQ(run.exitCode, 1) << commands;
    EXPECT_THAT(run.report, HasSubstr(message));
  }
}

}  // namespace
}  // namespace gado
