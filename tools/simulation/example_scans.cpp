// Writes wedge.tif and plate.tif, simulated scans for the examples, into the working directory.

#include <cstdio>

#include "experiment/images/tiff_writer.h"
#include "simulation/scan.h"

// Simulates a wedge of eight steps and a plate of rings as seen by the same scanner, and writes
// both as TIFF files. If the wedge can't be written, the plate isn't tried, and the exit code is
// 1.
int main() {
  using namespace gado;
  const Scanner scanner = {.dpi = 75, .noise = 0.003, .dust = 0.001, .saturation = 4.0};
  // The two centres differ by 0.16 and -0.12, which puts them 0.2 apart.
  const Exposure plate = {.columns = 360,
                          .rows = 280,
                          .centre = {62.3, 46.1},
                          .sectorCentre = {62.46, 45.98},
                          .intensity = RingPattern(250, 0.05)};
  const std::vector<double> steps = {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 1.1};

  Report report(stderr);
  const bool written = TiffWrite(report, SimulateWedge(scanner, steps, 40, 40), "wedge.tif") &&
                       TiffWrite(report, SimulatePlate(scanner, plate), "plate.tif");
  return written ? 0 : 1;
}
