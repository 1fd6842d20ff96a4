/*
 * Turns the pixel values of a scan into densities for the fit. All decisions about a value are
 * made once in a table with one entry per value: fog is subtracted and unwanted values are set to
 * 0. One pass over the image then masks each pixel whose entry is 0 and gathers the mean of the
 * rest.
 */
#include "experiment/images/intscan/plate_densities.h"

#include <algorithm>
#include <utility>

#include "experiment/images/intscan/row_blocks.h"
#include "experiment/images/tiff_reader.h"
#include "experiment/images/value_limits.h"

namespace gado {
namespace {

constexpr int kIndent = 3;

// Works on the table, not the image. Without limits the table stays as it is.
void ApplyLimits(Report& report, const Pic& pic, std::vector<double>& densities) {
  const int maxValue = Count(densities) - 1;
  const std::optional<ValueLimits> limits = GivenLimits(pic, maxValue);
  if (!limits) return;
  report.OutPrint("   Using MinT=%d, MaxT=%d \n", limits->low, limits->high);
  CheckLimits(*limits, maxValue, true);
  for (int value = 0; value <= maxValue; ++value) {
    if (!limits->Contains(value)) densities[value] = 0;
  }
}

Mean MaskPixels(const Settings& settings, Values densities, Raster& pixels) {
  const auto darkest = static_cast<Pixel>(pixels.MaxValue() - 1);  // the largest value has no finite density
  return SumOverRows<Mean>(ImageWorkers(settings.CpuNum), CutRows(pixels.Rows()), [&](int row, Mean& useful) {
    for (Pixel& value : pixels.Row(row)) {
      // With a largest value of 255, a pixel of 255 becomes 254 and takes that density.
      value = std::min(value, darkest);
      if (densities[value] > 0) {
        useful.Add(densities[value]);
      } else {
        // Later passes can then skip the pixel by its value alone, without looking up a density.
        value = 0;
      }
    }
  });
}

}  // namespace

PlateDensities TakeDensities(Report& report, const Settings& settings, const WedgeCalib& calib, Pic& pic) {
  Raster pixels = std::move(TiffReadDataTimed(report, pic, kIndent));
  // Moving the raster out leaves the optional still engaged, so it has to be reset.
  pic.Pixels.reset();
  pic.Density.clear();

  report.OutPrint("\n");
  report.OutPrint(" Phase 0 (init): \n");
  std::vector<double> densities = DensityTable(report, calib, pixels.MaxValue(), kIndent);
  // With a fog of 0.02, a density of 0.52 becomes 0.50 and one of 0.02 becomes 0. This must
  // precede MaskPixels, which keeps only what is above 0.
  for (double& density : densities) density = density > pic.fog ? density - pic.fog : 0;
  ApplyLimits(report, pic, densities);
  const Mean useful = MaskPixels(settings, densities, pixels);

  report.OutPrint("   Image dimensions: %dx%d \n", pixels.Columns(), pixels.Rows());
  report.OutPrint("   Total points: %zu \n", pixels.All().size());
  report.OutPrint("   Useful points: %ld \n", useful.count);
  report.OutPrint("   Fog value used for correction: %f \n", pic.fog);
  return {std::move(pixels), std::move(densities), useful};
}

}  // namespace gado
