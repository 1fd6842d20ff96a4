/*
 * Counts the pixel values of an image and prints the counts. If limits are given, it also
 * stretches the values between them and prints and writes the outcome. The stretching works on a
 * copy, so the pixels kept with the image stay unchanged for later commands.
 */
#include "experiment/images/histogram.h"

#include <cstdint>

#include "base/count.h"
#include "base/format.h"
#include "experiment/images/frame.h"
#include "experiment/images/tiff_reader.h"
#include "experiment/images/tiff_writer.h"
#include "experiment/images/value_limits.h"

namespace gado {
namespace {

void PrintHistogram(Report& report, const char* title, const std::vector<int>& counts) {
  constexpr int kRuleLength = 44;
  std::string lines;
  // Values that do not occur are listed too, with the count 0.
  for (int value = 0; value < Count(counts); ++value) lines += Format("  %6d  %10d \n", value, counts[value]);
  report.OutPrint("\n");
  report.OutPrint("%s", title);
  report.Rule(kRuleLength, " ", '-', "  ");
  report.Write("%s", lines.c_str());
  report.Rule(kRuleLength, " ", '-', "  ");
  report.OutPrint("\n");
}

/// Rounds to the nearest value, an exact half down.
Pixel Stretched(int value, const ValueLimits& limits, int maxValue) {
  // The product can exceed 32 bits for 16-bit pixels, hence the wide type. The limits must differ,
  // as their distance is the divisor. With limits 100 and 300 and a maximum of 255, the value 200
  // is exactly 127.5 and gives (51000 + 199) / 400 = 127, while 300 gives 255.
  const std::int64_t above = value - limits.low, width = limits.high - limits.low;
  return static_cast<Pixel>((2 * above * maxValue + width - 1) / (2 * width));
}

/// Pixels outside the limits turn white and are not counted.
void Transform(Report& report, Raster image, const ValueLimits& limits) {
  report.OutPrint(" Trying to transform the image. \n");
  report.OutPrint("  MinT=%d MaxT=%d \n", limits.low, limits.high);
  const int maxValue = image.MaxValue();
  CheckLimits(limits, maxValue, false);

  std::vector<int> counts(maxValue + 1);
  for (Pixel& value : image.All()) {
    // Kept in a variable because the next line overwrites the pixel, and the count below is taken
    // at the new value.
    const bool inUse = limits.Contains(value);
    value = inUse ? Stretched(value, limits, maxValue) : 0;
    if (inUse) ++counts[value];
  }
  report.OutPrint(" Transformed image will be written to transfmd.tif file. \n");
  TiffWrite(report, image, "transfmd.tif");
  PrintHistogram(report, " Transformed histogram: \n", counts);
}

}  // namespace

void ImgHistogram(Report& report, Pic& pic) {
  report.Screen("Preparing the histogram of image....");
  BeginImageJob(report);
  report.OutPrint(" Trying to use the image %s \n", pic.FileName.c_str());
  // Pixels that are already in memory are used as they are.
  if (!pic.Pixels) {
    report.OutPrint("   Read image data...");
    TiffReadData(report, pic);
    report.OutPrint("ok\n");
  }
  const Raster& image = *pic.Pixels;
  PrintHistogram(report, " Histogram: \n", CountValues(image));
  if (const auto limits = GivenLimits(pic, image.MaxValue())) Transform(report, image, *limits);
  report.Screen("Ok \n");
}

}  // namespace gado
