/*
 * Compares images pixel by pixel in two passes over the same data. The first pass finds the
 * extremes of the mean and of the variance, and the second uses them to stretch both quantities
 * into pixel values for the output files. CheckAlike must come before either pass, because the
 * loops take their size from the first image and index the others with it.
 */
#include "experiment/images/comparison.h"

#include <algorithm>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "base/powers.h"
#include "experiment/images/frame.h"
#include "experiment/images/tiff_reader.h"
#include "experiment/images/tiff_writer.h"

namespace gado {
namespace {

/// What all the images must have in common.
struct Property {
  const char* name;
  // Digits after the point in the error message.
  int decimals;
  // Converts the property to double, so that one table and one comparison serve whole numbers and
  // resolutions alike.
  double (*of)(const Pic&);
};

constexpr Property kProperties[] = {
    {"ImageWidth", 0, [](const Pic& pic) -> double { return pic.ImageWidth; }},
    {"ImageLength", 0, [](const Pic& pic) -> double { return pic.ImageLength; }},
    {"Bits", 0, [](const Pic& pic) -> double { return pic.BitsPerSample[0]; }},
    {"XResolution", 6, [](const Pic& pic) { return pic.XResolution; }},
    {"YResolution", 6, [](const Pic& pic) { return pic.YResolution; }},
};

void CheckAlike(std::span<Pic* const> pics) {
  for (const auto& [name, decimals, of] : kProperties) {
    const double first = of(*pics.front());
    for (const Pic* pic : pics) {
      // The comparison is exact: two resolutions can differ here and still look the same in the
      // six decimals of the message.
      if (of(*pic) == first) continue;
      FatalError("  Image %s is not suitable. (%s(%.*f) not equal to %s(%.*f) of first image)",
                 pic->FileName.c_str(), name, decimals, of(*pic), name, decimals, first);
    }
  }
}

/// Calls use(row, column, mean, variance) for every pixel.
template <class Use>
void ForEachPixel(std::span<Pic* const> pics, Use use) {
  for (int row = 0; row < pics.front()->ImageLength; ++row) {
    PausePoint();
    for (int column = 0; column < pics.front()->ImageWidth; ++column) {
      // The deviations need the finished mean, hence two loops over the images. The values 10, 12
      // and 14 give the mean 12, the squares 4 + 0 + 4 = 8 and the variance 8 / 2 = 4.
      double sum = 0, squares = 0;
      for (const Pic* pic : pics) sum += (*pic->Pixels)(row, column);
      const double mean = sum / Count(pics);
      for (const Pic* pic : pics) squares += Square((*pic->Pixels)(row, column) - mean);
      // The divisor is one less than the number of images, so at least two are required.
      use(row, column, mean, squares / (Count(pics) - 1));
    }
  }
}

// Starts with the bounds reversed, so the first value included becomes both low and high. This
// holds for values between -1e30 and 1e30.
struct Extent {
  double low = 1e30, high = -1e30;

  void Include(double value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

/// The statistics are computed a second time, since they would take eight times the memory of an image.
void WriteImages(Report& report, std::span<Pic* const> pics, const Extent& means, const Extent& variances) {
  // The copies supply the size and the pixel format; their contents are overwritten in the loop.
  Raster average = *pics.front()->Pixels, sigma = average;
  const int top = average.MaxValue();
  ForEachPixel(pics, [&](int row, int column, double mean, double variance) {
    average(row, column) = StretchToPixel(mean, means.low, means.high, top);
    sigma(row, column) = StretchToPixel(variance, variances.low, variances.high, top);
  });
  TiffWrite(report, average, "average.tif");
  TiffWrite(report, sigma, "sigma.tif");
}

}  // namespace

void ImgCompare(Report& report, std::span<Pic* const> pics) {
  report.Screen("Comparison of images...");
  BeginImageJob(report);
  report.OutPrint("Trying to compare the images. \n");
  report.OutPrint("Files: \n");
  for (const Pic* pic : pics) report.OutPrint("     %s \n", pic->FileName.c_str());
  // The images are held in memory together, since the statistics of a pixel need its value from
  // each of them.
  for (Pic* pic : pics) TiffReadData(report, *pic);
  CheckAlike(pics);

  Extent means, variances;
  ForEachPixel(pics, [&](int /*row*/, int /*column*/, double mean, double variance) {
    means.Include(mean);
    variances.Include(variance);
  });
  // The range of the variance as a percentage of its maximum: 1 to 4 gives 75%. Identical images
  // have the variance 0 everywhere, and the condition then avoids 0 / 0.
  const double spread = variances.high > 0 ? 100 * (variances.high - variances.low) / variances.high : 0;
  report.OutPrint(" Sigma: Min=%f Max=%f (%f%%) \n", variances.low, variances.high, spread);
  report.OutPrint("\n");
  report.OutPrint(" Relative standard deviations will be written in the file sigma.tif \n");
  report.OutPrint(" The average image will be written in the file average.tif \n");
  WriteImages(report, pics, means, variances);
  ImageJobRule(report);
  report.Screen("Ok\n");
}

}  // namespace gado
