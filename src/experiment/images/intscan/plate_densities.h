#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "experiment/images/density.h"
#include "experiment/images/pic.h"

namespace gado {

/// The mean of many numbers, gathered in parts.
struct Mean {
  double sum = 0;
  long count = 0;

  void Add(double value) { *this += {value, 1}; }
  void operator+=(const Mean& other) {
    sum += other.sum;
    count += other.count;
  }
  double Value() const { return count > 0 ? sum / static_cast<double>(count) : 0; }
};

/// A plate as the fit sees it. A pixel that is of no use is masked: its value and its density are 0.
struct PlateDensities {
  Raster pixels;
  std::vector<double> Density;  // for each pixel value: calibrated, less the fog
  Mean useful;                  // of the densities that are not masked
};

/// Takes the pixels out of the image, so that the next command reads the file again, and masks those that
/// are no darker than the fog, darker than the wedge, or outside MinT..MaxT. Fatal for bad limits.
PlateDensities TakeDensities(Report& report, const Settings& settings, const WedgeCalib& calib, Pic& pic);

}  // namespace gado
