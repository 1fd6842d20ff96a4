#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "experiment/images/plate_geometry.h"
#include "experiment/images/raster.h"
#include "numeric/function.h"

// Scans of plates, wedges and sectors whose truth is known. The same arguments give the same pixels.
// Lengths are in mm from the top left corner.

namespace gado {

/// The emulsion and the scanner together: what becomes of a true optical density.
struct Scanner {
  int bits = 16;
  double dpi = 100;
  double noise = 0;  // standard deviation, as a part of the density
  double dust = 0;   // the part of the pixels that a speck makes darker by 0.2 to 0.6
  int seed = 1;

  /// The density that the response levels off at, which a wedge must calibrate out. Without it the
  /// response is linear.
  std::optional<double> saturation = {};
};

/// The density that the scan shows for a true one, free of noise.
double ScannedDensity(const Scanner& scanner, double density);

/// At the distance R from the centre and Rs from the sector centre the true density is
/// fog + intensity(R) (Rs / R)^3 sector(Rs) + background(x, y).
struct Exposure {
  int columns = 0, rows = 0;
  PlatePoint centre = {}, sectorCentre = {};
  Function intensity = {};
  Function sector = [](double) { return 1.0; };  // relative to an r^3 sector
  std::function<double(PlatePoint)> background = [](PlatePoint) { return 0.0; };
  double fog = 0.02;
  double beamStop = 5;  // the radius around the sector centre that only has the fog
};

/// An `intensity` like that of carbon tetrachloride behind an r^3 sector: densities around 0.5, with rings
/// of a few percent. The wavelength is in Angstrom.
Function RingPattern(double nozzleToPlate, double lambda);

Raster SimulatePlate(const Scanner& scanner, const Exposure& plate);

/// Steps of these true densities side by side, each `stepColumns` wide.
Raster SimulateWedge(const Scanner& scanner, const std::vector<double>& densities, int stepColumns, int rows);

/// A black sector on white, open at each radius over the angle `opening` (radians) to the right of its
/// centre.
Raster SimulateSector(const Scanner& scanner, int columns, int rows, PlatePoint centre,
                      const Function& opening);

}  // namespace gado
