#pragma once

#include <cmath>
#include <vector>

#include "base/powers.h"
#include "experiment/images/intscan/asym_bgl.h"
#include "experiment/images/intscan/curve_grid.h"
#include "experiment/images/intscan/plate_densities.h"
#include "experiment/images/plate_geometry.h"
#include "numeric/spline.h"

namespace gado {

/// The density of a plate at the distance R from the diffraction centre and Rs from the sector centre is
///
///     M = I(R) (Rs / R)^3 S(sectorScale Rs) + B(x, y).
///
/// Its parameters are numbered from 1: the four coordinates of the two centres, then the knots of the
/// background B. These make the border of the normal matrix; the intensities I at the grid points follow.
struct PlateModel {
  PlatePoint centre, sectorCentre;
  CurveGrid grid;
  std::vector<double> Intensity;  // a natural spline runs through them
  AsymBgl bgl;
  CubicSpline sector;      // S, the opening over r^3; without points S is 1
  double sectorScale = 1;  // from the plate to the plane of the sector

  int GridCount() const { return Count(Intensity); }
  int BorderCount() const { return kCentreParameters + bgl.Knots(); }

  static constexpr int kCentreParameters = 4;
};

/// The radii (mm) at which pixels take part in the fit: those of the grid, and one step more at either end.
class FittedRadii {
 public:
  explicit FittedRadii(Values gridR);

  /// The last grid radius itself belongs neither to the last interval nor to the step beyond it.
  bool Contains(double R) const { return R >= low_ && R <= high_ && R != last_; }

 private:
  double low_, last_, high_;
};

/// The model at one pixel. Lengths are in mm.
struct ModelPixel {
  int column = 0;
  PlatePoint offset;  // from the diffraction centre
  double R = 0, Rs = 0;
  int interval = 0;  // of the grid: the one that holds R, or the nearest
  double I = 0, slopeI = 0, S = 1, B = 0;
  double slopeS = 0;    // by Rs on the plate, where the sector's own radius is shorter
  double M = 0, D = 0;  // the densities of the model and of the plate
  double Q = 1;         // (Rs / R)^3 S, by which M depends on I
};

/// A model made ready for one pass over a plate. Nothing is kept for each pixel: to compute radii and
/// densities afresh is faster than to fetch them from tables of the size of the image.
class ModelPass {
 public:
  ModelPass(const PlateModel& model, const PixelScale& scale, const PlateDensities& plate);

  /// Calls `visit` with each pixel of the row that is not masked and lies within the fitted radii, from
  /// left to right. Workers may call it.
  template <class Visit>
  void ForEachUsedPixel(int row, Visit visit) const {
    const std::vector<CubicPiece> bgl = BglAlong(row);
    const std::span<const Pixel> values = plate_.pixels.Row(row);
    const double dy = scale_.Y(row) - centre_.y, sectorDy = scale_.Y(row) - sectorCentre_.y;
    ModelPixel pixel;
    int bglInterval = 0, sectorInterval = 0;
    for (int column = 0; column < Count(values); ++column) {
      const double x = columnX_[column], dx = x - centre_.x, sectorDx = x - sectorCentre_.x;
      const double R = std::sqrt(dx * dx + dy * dy);
      if (values[column] == 0 || !radii_.Contains(R)) continue;
      pixel.column = column;
      pixel.offset = {dx, dy};
      pixel.R = R;
      pixel.Rs = std::sqrt(sectorDx * sectorDx + sectorDy * sectorDy);
      pixel.B = piece_at(bgl, x, bglInterval).value(x);
      pixel.D = plate_.Density[values[column]];
      Complete(pixel, sectorInterval);
      visit(pixel);
    }
  }

  /// S at a distance from the sector centre on the plate. `interval` is as for `piece_at`.
  double SectorAt(double Rs, int& interval) const {
    if (sector_.empty()) return 1;
    return piece_at(sector_, sectorScale_ * Rs, interval).value(sectorScale_ * Rs);
  }

  /// B along a row of pixels, over x.
  std::vector<CubicPiece> BglAlong(int row) const;

  const FittedRadii& Radii() const { return radii_; }

 private:
  /// What follows from the radii. The compiler leaves out the slopes where no visitor reads them.
  void Complete(ModelPixel& pixel, int& sectorInterval) const {
    const CubicPiece& intensity = piece_at(intensity_, pixel.R, pixel.interval);
    pixel.I = intensity.value(pixel.R);
    pixel.slopeI = intensity.slope(pixel.R);
    if (!sector_.empty()) {
      pixel.S = SectorAt(pixel.Rs, sectorInterval);
      pixel.slopeS = sectorScale_ * sector_[sectorInterval].slope(sectorScale_ * pixel.Rs);
    }
    pixel.M = pixel.I * Cube(pixel.Rs / pixel.R) * pixel.S + pixel.B;
    pixel.Q = Cube(pixel.Rs / pixel.R) * pixel.S;
  }

  const PlateDensities& plate_;
  PixelScale scale_;
  std::vector<double> columnX_;
  PlatePoint centre_, sectorCentre_;
  FittedRadii radii_;
  std::vector<CubicPiece> intensity_, sector_;
  double sectorScale_;
  SplineGrid bgl_;
};

}  // namespace gado
