/*
 * Builds synthetic scans pixel by pixel from a known density. Plates and wedges each pass a
 * density function to one shared loop, which adds noise and dust, applies the scanner response and
 * quantizes the result. Sector images skip that loop and take only the bit depth and resolution
 * from the scanner.
 */
#include "simulation/scan.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "base/powers.h"
#include "diffraction/camera.h"
#include "simulation/plate.h"

namespace gado {
namespace {

// The half pixel offset gives the middle: at 100 dpi a pixel is 0.254 mm wide, so column 0 lies at
// x = 0.127.
PlatePoint PixelCentre(const Scanner& scanner, int row, int column) {
  const double size = kMmPerInch / scanner.dpi;
  return {(column + 0.5) * size, (row + 0.5) * size};
}

Raster Scan(const Scanner& scanner, int columns, int rows,
            const std::function<double(int row, int column)>& trueDensity) {
  Raster image(rows, columns, scanner.bits);
  Random random(scanner.seed);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Draws come from one seeded stream in row order, so adding or reordering a draw changes the
      // later pixels.
      double density = trueDensity(row, column) * (1 + scanner.noise * GaussianNoise(random));
      if (random.random_uniform() < scanner.dust) density += 0.2 + 0.4 * random.random_uniform();
      // Noise can push the density below zero, hence the clamp. Density 1 transmits a tenth and
      // gives 90% of MaxValue.
      const double transmitted = std::pow(10, -ScannedDensity(scanner, std::max(density, 0.0)));
      image(row, column) = static_cast<Pixel>(std::lround(image.MaxValue() * (1 - transmitted)));
    }
  }
  return image;
}

}  // namespace

double ScannedDensity(const Scanner& scanner, double density) {
  // Near zero the slope is 1; with saturation 2, density 2 reads about 1.26.
  return scanner.saturation ? -*scanner.saturation * std::expm1(-density / *scanner.saturation) : density;
}

Function RingPattern(double nozzleToPlate, double lambda) {
  return [=](double R) {
    const double s = SAtRadius(nozzleToPlate, lambda, R);
    const auto term = [s](double weight, double r, double l) {
      return weight * std::exp(-l * l * s * s / 2) * std::sin(s * r) / (s * r);
    };
    const double smooth = 0.35 + 0.35 * std::exp(-s / 15);
    return smooth * (1 + term(0.68, 1.767, 0.050) + term(2.9, 2.889, 0.071));
  };
}

Raster SimulatePlate(const Scanner& scanner, const Exposure& plate) {
  return Scan(scanner, plate.columns, plate.rows, [&](int row, int column) {
    const PlatePoint point = PixelCentre(scanner, row, column);
    const double R = Distance(point, plate.centre), Rs = Distance(point, plate.sectorCentre);
    // R == 0 must return early, since Rs / R and the ring terms divide by zero there.
    if (Rs <= plate.beamStop || R == 0) return plate.fog;
    return plate.fog + plate.intensity(R) * Cube(Rs / R) * plate.sector(Rs) + plate.background(point);
  });
}

Raster SimulateWedge(const Scanner& scanner, const std::vector<double>& densities, int stepColumns,
                     int rows) {
  return Scan(scanner, Count(densities) * stepColumns, rows,
              [&](int /*row*/, int column) { return densities[column / stepColumns]; });
}

Raster SimulateSector(const Scanner& scanner, int columns, int rows, PlatePoint centre,
                      const Function& opening) {
  Raster image(rows, columns, scanner.bits);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const PlatePoint point = PixelCentre(scanner, row, column);
      const double angle = std::atan2(point.y - centre.y, point.x - centre.x);
      // An opening of 1 radian spans -0.5 to 0.5 around the rightward axis.
      if (std::abs(angle) > opening(Distance(point, centre)) / 2) image(row, column) = image.MaxValue();
    }
  }
  return image;
}

}  // namespace gado
