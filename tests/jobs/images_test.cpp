/*
 * Runs whole jobs on small rasters written as image files, and compares the report and the images
 * that come out with values worked out by hand or planted by a simulation. Run writes its raster
 * as a.tif and passes on to RunWith, which adds the BASE field and runs the job in the fixture's
 * folder; tests with several images write them first and call RunWith themselves. The folder lasts
 * for one test, and a later run may overwrite an output such as sigma.tif, so each output is read
 * before the next run. Pixel values count upwards from white, so a BlackIsZero file comes back
 * inverted.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/constants.h"
#include "base/format.h"
#include "diffraction/sms_theory.h"
#include "simulation/scan.h"
#include "support/images.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::_;
using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

struct Images : testing::Test {
  /// Runs the commands with the image as a.tif, and these keys in its field.
  RunResult Run(const Raster& image, const std::string& keys, const std::string& commands) {
    WriteImage(dir, "a.tif", image);
    return RunWith("picfiles=a.tif", ImageField("a.tif", keys) + commands);
  }

  RunResult RunWith(const std::string& baseKeys, const std::string& commands) {
    std::filesystem::remove(dir.Path() / "job_1.ks");
    return RunJob(dir, BaseField(baseKeys + "\n") + commands);
  }

  TempDir dir;
};

/// Ten pixels to the millimetre.
const std::string kResolution = "XResolution=254.0\nYResolution=254.0\n";

TEST_F(Images, InfoShowsTheTagsAndTheField) {
  WriteImage(dir, "a.tif", RasterOf({{0, 1, 2}, {3, 4, 255}}), Photometric::BlackIsZero);
  // A refused key leaves the value before it: fog=3.01 is rejected and 3.000000 stays.
  // NozToPlate=250, without a decimal point, counts as having no value; the other tests write
  // 250.0.
  const std::string keys =
      "Xc=2\nYc=0\nfog=3.0\nfog=3.01\nXResolution=62.5\nNozToPlate=250\n"
      "IntStepType=x\nBitsPerPixel=12\n";
  const RunResult run =
      RunWith("picfiles=a.tif\ndebug=3", ImageField("a.tif", keys) + "PRINT=IMGINFO\nPRINT=IMGINFO\n");
  EXPECT_THAT(run.report, HasSubstr("   Reading a.tif information field.\n"
                                    " [Yc] key incorrect value (0). Line ignored.\n"
                                    " [fog] key incorrect value (3.010000). Line ignored.\n"
                                    " Warning! [NozToPlate] key has no value. Line ignored.\n"
                                    " [IntStepType] key incorrect value (x). Line ignored.\n"
                                    " [BitsPerPixel] key incorrect value (12). Line ignored.\n"));
  for (const char* line :
       {"Dimensions: 3 X 2 \n      PhotoInterpretation: 1 \n",
        "Dimensions: 3 X 2 \n      PhotoInterpretation: 0 \n",
        "ResolutionUnit: Inch \n      XResolution (horizontal): 62.500000 \n",
        "Image center (pixels): (2;0) \n      Fog value: 3.000000 \n", "StripOffset1 = 122  [6 bytes] \n",
        "Image Points: \n \n 255 254 253 \n 252 251   0 \n PICINFO>---"}) {
    EXPECT_THAT(run.report, HasSubstr(line));
  }
}

TEST_F(Images, AHistogramStretchesTheValuesInUse) {
  // The range 0 to 200 is stretched to 0 to 255: 100 comes to 127.5 and is written as 127, 101
  // comes to 128.775 and gives 129. The 201 lies above MaxT and becomes 0. The output thus holds
  // two zeros, of which the transformed histogram counts one.
  const RunResult run = Run(RasterOf({{0, 100, 100}, {101, 200, 201}}), "MaxT=200", "IMAGE=HISTOGRAM,all\n");
  EXPECT_THAT(PixelValues(ReadImage(dir, "transfmd.tif")), ElementsAre(0, 127, 127, 129, 255, 0));
  EXPECT_THAT(run.report, HasSubstr("\n     100           2 \n     101           1 \n"));
  const std::string transformed = From(run.report, "Transformed histogram:");
  EXPECT_THAT(transformed, HasSubstr("\n       0           1 \n"));
  EXPECT_THAT(transformed, HasSubstr("\n     127           2 \n"));

  // These values already span the full 16 bits, so the stretch changes nothing and the files agree
  // byte for byte.
  Run(RasterOf({{0, 1, 40000, 65535}}, 16), "MinT=0", "IMAGE=HISTOGRAM,a.tif\n");
  EXPECT_EQ(dir.Read("transfmd.tif"), dir.Read("a.tif"));
}

TEST_F(Images, AnUnknownNameDropsTheRestOfTheLine) {
  const RunResult run = Run(RasterOf({{0}}), "", "IMAGE=HISTOGRAM,a.tif,A.tif,a.tif\nIMAGE=SECTOR\n");
  EXPECT_THAT(run.report, HasSubstr("Histogram:"));
  // The comparison takes in the rest of the report, which shows that the second a.tif was not
  // processed and that the job still went on to its next command.
  EXPECT_EQ(From(run.report, "Bad IMAGE"),
            "Bad IMAGE=HISTOGRAM string. (incorrect image file name).\n"
            " Bad IMAGE=SECTOR string. (image file name not found).\n");
}

TEST_F(Images, ComparisonGivesMeanAndVariance) {
  WriteImage(dir, "a.tif", RasterOf({{10, 20, 100}}));
  // Read back inverted, b.tif holds 10, 30 and 120. The means with a.tif are 10, 25 and 110, so 25
  // is stretched to 255 * 15 / 100 = 38. The variances, over n - 1 = 1, are 0, 50 and 200, and 50
  // becomes 255 * 50 / 200 = 63.
  WriteImage(dir, "b.tif", RasterOf({{255 - 10, 255 - 30, 255 - 120}}), Photometric::BlackIsZero);
  WriteImage(dir, "c.tif", RasterOf({{10, 20}}));
  const std::string files = "picfiles=a.tif,b.tif,c.tif";
  EXPECT_THAT(RunWith(files, "IMAGE=COMPARE,a.tif,b.tif\n").report,
              HasSubstr("Sigma: Min=0.000000 Max=200.000000 (100.000000%) \n"));
  EXPECT_THAT(PixelValues(ReadImage(dir, "average.tif")), ElementsAre(0, 38, 255));
  EXPECT_THAT(PixelValues(ReadImage(dir, "sigma.tif")), ElementsAre(0, 63, 255));

  EXPECT_THAT(RunWith(files, "IMAGE=COMPARE,a.tif,a.tif\n").report, HasSubstr("Max=0.000000 (0.000000%)"));
  EXPECT_THAT(PixelValues(ReadImage(dir, "sigma.tif")), Each(0));

  EXPECT_THAT(
      RunWith(files, "IMAGE=COMPARE,a.tif,c.tif\n").report,
      HasSubstr("Image c.tif is not suitable. (ImageWidth(2) not equal to ImageWidth(3) of first image)"));
}

TEST_F(Images, APlantedSectorGivesItsOpening) {
  const auto opening = [](double R) { return 0.3 + kPi * R * R * R / 27000; };
  // Pixel 360 has its middle at (360 + 0.5) / 10 = 36.05 mm, so the planted centre is exactly that
  // of the keys Xc and Yc.
  const Raster sector = SimulateSector({.bits = 8, .dpi = 254}, 700, 640, {36.05, 31.05}, opening);
  const RunResult run = Run(sector, kResolution + "Xc=360\nYc=310\nIntRfr=4.0\nIntRto=30.0\nIntStep=0.2",
                            "IMAGE=SECTOR,a.tif\n");
  // In pixels of arc: each of the two edges is jagged by 0.7, and the walk may gain a step on either side.
  constexpr double kWorst = 2 * 0.71 + 2;
  double bias = 0;
  for (int step = 21; step <= 150; ++step) {
    const double R = 0.2 * step, pixel = 0.1 / R;
    const std::vector<double> row = NumbersAfter(run.report, Format("\n %f ", R));
    ASSERT_THAT(row, ElementsAre(DoubleNear(opening(R), kWorst * pixel), _));
    EXPECT_NEAR(row[1], row[0] / (2 * kPi), 1e-6);
    // A single row may be off by kWorst pixels, but the mean over the 130 rows, with signs kept,
    // must stay within one. This shows a steady gain or loss that the wide limit for each row
    // would let pass.
    bias += (row[0] - opening(R)) / pixel / 130;
  }
  EXPECT_NEAR(bias, 0, 1);
}

TEST_F(Images, OutsideASectorImageIsOpenAndGreyIsShut) {
  Raster black(20, 40, 8);
  std::ranges::fill(black.All(), 255);
  // Five pixels from the centre, this one lies on the circle of 0.5 mm, whose opening must
  // nevertheless stay 0.
  black(10, 25) = 128;
  const RunResult run = Run(black, kResolution + "Xc=20\nYc=10\nIntStep=0.5", "IMAGE=SECTOR,a.tif\n");
  EXPECT_THAT(run.report, HasSubstr(" Rmax:  2.000000 \n Rstep: 0.500000 \n 0.000000  0.000000  0.000000 \n"
                                    " Warning! Pixel (25,10) is not white or black (Ignored).\n"));
  EXPECT_THAT(run.report, HasSubstr("\n 0.500000  0.000000  0.000000 \n"));
  // The centre lies 1.05 mm from the upper edge and 0.95 mm from the lower, so a circle of 1.5 mm
  // leaves the image by an arc of 2 acos(d / R) at each, about 3.36 radians in sum. The sides are
  // too far off to matter.
  const double outside = 2 * std::acos(1.05 / 1.5) + 2 * std::acos(0.95 / 1.5);
  EXPECT_THAT(NumbersAfter(run.report, "\n 1.500000 "), ElementsAre(DoubleNear(outside, 2 * 0.1 / 1.5), _));
}

TEST_F(Images, TheBackgroundSurfaceOfAPlantedPlateHasNoRings) {
  LoadedJob truth(PhosgeneMixtureJob());
  SmsUpdateTerms(truth.job.report, truth.job.molecules);
  // The distance of 250 must agree with NozToPlate in the job below. The function refers to
  // `truth`, which must outlive its last call.
  const auto rings = [&](double R) {
    const double s[] = {4 * kPi / 0.05 * std::sin(std::atan(R / 250) / 2)};
    return 0.5 * (1 + SmsMixtureSpline(s, truth.job.molecules)[0] / s[0]);
  };
  const Scanner scanner = {.dpi = 25.4, .saturation = 3.0};
  const PlatePoint centre = {30.5, 12.5};
  const Exposure plate = {48, 32, centre, centre, rings};
  WriteImage(dir, "a.tif", SimulatePlate(scanner, plate));

  std::string job =
      PhosgeneMixtureJob() + "BASE=BASE,<2>,</2>\n<2>\npicfiles=a.tif\n</2>\n" +
      ImageField("a.tif", "XResolution=25.4\nYResolution=25.4\nXc=30\nYc=12\nNozToPlate=250.0") +
      "WEDGE=INPUT,<c>,</c>\nBGL=1,b.tif,a.tif\n<c>\n";
  for (int i = 0; i <= 10; ++i) job += Format("%f %f\n", 0.1 * i, ScannedDensity(scanner, 0.1 * i));
  const RunResult run = RunJob(dir, job + "</c>\n");
  EXPECT_THAT(run.report,
              HasSubstr("  BGL> Incorrect image file name [b.tif]\n Background surface of a.tif.\n"));
  EXPECT_EQ(ReadImage(dir, "sms_test.tif").Columns(), 48);
  EXPECT_EQ(ReadImage(dir, "bgl_test.tif").Rows(), 32);

  std::istringstream numbers(From(From(run.report, "Calibration..."), "\n"));
  for (int row = 0; row < plate.rows; ++row) {
    for (int column = 0; column < plate.columns; ++column) {
      double value = 0;
      // A number is read for each pixel, even under the beam stop, so that the stream keeps in
      // step with row and column. Text such as "nan" would fail here.
      ASSERT_TRUE(numbers >> value) << "a number also at the very centre";
      const double R = std::hypot(column - 30, row - 12);
      if (R <= plate.beamStop) continue;
      // The density is rings + fog, and the job divides it by 1 + M = 2 * rings. The rings cancel
      // but for the share of the fog.
      EXPECT_NEAR(value, 0.5 * (1 + plate.fog / rings(R)), 1e-4);
    }
  }
}

TEST_F(Images, WithoutMoleculesTheSurfaceIsTheDensity) {
  // The density is -log10(1 - value / 255): 204 gives -log10(0.2) = 0.69897. For 255 that would be
  // infinite, and the result is the log10(255) = 2.40654 of value 254.
  const RunResult run = Run(RasterOf({{0, 204, 255}}), kResolution + "NozToPlate=250.0", "BGL=1,a.tif\n");
  EXPECT_THAT(run.report, HasSubstr("No molecules for sM(s) calc.\n  0.00000000  0.69897000  2.40654018 \n"));
}

TEST_F(Images, FaultsEndTheJob) {
  // Each row gives the keys of a.tif, the command and the message expected. Unlike an unknown
  // image name in HISTOGRAM, these faults end the job with exit code 1. With 16 bits, the two
  // bytes of the raster make one sample where two are needed.
  const char* cases[][3] = {
      {"MinT=255", "IMAGE=HISTOGRAM,a.tif", " Incorrect MinT=255 "},
      {"MaxT=256", "IMAGE=HISTOGRAM,a.tif", " Incorrect MaxT=256 "},
      {"MinT=9\nMaxT=9", "IMAGE=HISTOGRAM,a.tif", "Icorrect relation between MaxT & MinT."},
      {"BitsPerPixel=16", "IMAGE=HISTOGRAM,a.tif", "a.tif (only 1 samples for 2 x 1 pixels of 16 bits)"},
      {"", "IMAGE=COMPARE,a.tif", "(image file name not found (or only one found))"},
      {"", "IMAGE=COMPARE,a.tif,all", "Incorrect image file name all"},
      {"XResolution=1.0\nYResolution=1.0", "BGL=1,a.tif", "Nozzle-To-Plate distance incorrect."},
      {"", "IMAGE=SECTOR,a.tif", "X-resolution of a.tif picture: 0.000000"},
      {"XResolution=1.0\nYResolution=1.0\nIntStep=1.0e-9", "IMAGE=SECTOR,a.tif", "Too many points"},
  };
  for (const auto& [keys, command, message] : cases) {
    const RunResult run = Run(RasterOf({{0, 255}}), keys, command);
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_THAT(run.report, HasSubstr(message));
  }
}

}  // namespace
}  // namespace gado
