/*
 * Prepares what a pass over the plate needs, so that the work left for each pixel is small.
 * Splines are cut into cubic pieces and column positions tabulated once per pass, the background
 * once per row.
 */
#include "experiment/images/intscan/plate_model.h"

#include <algorithm>

namespace gado {
namespace {

/// mm. At the very centre Rs / R has no value.
constexpr double kSmallestRadius = 1e-9;

}  // namespace

// Needs at least two radii. A grid of 5.0, 5.2 ... 19.8, 20.0 gives the range 4.8 to 20.2.
FittedRadii::FittedRadii(Values gridR)
    : low_(std::max(2 * gridR[0] - gridR[1], kSmallestRadius)),
      last_(gridR.back()),
      high_(2 * last_ - gridR[gridR.size() - 2]) {}

// The plate is held by reference and must outlive the pass. The model's values are taken here, so
// a changed model needs a new pass.
ModelPass::ModelPass(const PlateModel& model, const PixelScale& scale, const PlateDensities& plate)
    : plate_(plate),
      scale_(scale),
      columnX_(plate.pixels.Columns()),
      centre_(model.centre),
      sectorCentre_(model.sectorCentre),
      radii_(model.grid.GridR),
      intensity_(spline_pieces(spline_prepare(model.grid.GridR, model.Intensity))),
      sector_(spline_pieces(model.sector)),
      sectorScale_(model.sectorScale),
      bgl_(BglSurface(model.bgl)) {
  for (int column = 0; column < Count(columnX_); ++column) columnX_[column] = scale.X(column);
}

std::vector<CubicPiece> ModelPass::BglAlong(int row) const {
  // Without a background surface there is still one piece, as `piece_at` needs something to
  // return.
  if (bgl_.rows.empty()) return {CubicPiece{}};
  return spline_pieces(spline2d_along(bgl_, scale_.Y(row)));
}

}  // namespace gado
