#pragma once

#include <array>
#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/sector.h"
#include "experiment/images/intscan/plate_model.h"
#include "experiment/images/intscan/row_blocks.h"
#include "numeric/polygon.h"
#include "refinement/convergence.h"

namespace gado {

/// The classes of parameters that are varied besides the intensities, which always are. A sector centre
/// that is not varied moves with the diffraction centre.
struct VariedClasses {
  bool centre = false, sectorCentre = false, background = false;
};

/// The lengths of the last step in each class of parameters, by which the fit tells that it has settled.
enum ImageMeasure { kIntensityStep, kCentreStep, kMisalignmentStep, kBglStep, kImageMeasures };

/// The functional before the first step.
inline constexpr double kNoX2 = 1e30;

/// The weight of a pixel that was outside the fit when the robust weights were set.
inline constexpr double kNotWeighed = -1;

/// What the fit keeps for each pixel.
struct PixelState {
  double Weight = 1;  // or kNotWeighed
};

/// How the robust weights were set: they are Tukey's biweights of |M - D| / scale.
struct RobustScale {
  double perScale = 0;  // 1 / scale; 0 where the fit was exact and nothing is an outlier
  double RobCut = 0;    // above it a pixel is removed
};

/// The least-squares fit of a model to all usable pixels of a plate.
struct ImageFit {
  PlateDensities plate;
  PixelScale scale = {};
  PlateModel model = {};
  VariedClasses VarMask = {};
  Corner centrePixel = {};

  Workers workers = {};
  std::vector<RowRange> RowSplit = {};               // no range reaches across a row of background knots
  std::vector<std::vector<PixelState>> states = {};  // row by row

  double X2Best = kNoX2;
  double TotalRf = 0;   // percent
  long UsedPoints = 0;  // with those that robust weights have removed
  long Removed = 0;
  double spread = 0;  // the mean of |M - D| over the used pixels, as the fit stands
  RobustScale robust = {};
  std::array<Measure, kImageMeasures> measures = {};
  StopReason stopReason = StopReason::None;
  Matrix covariance = {};  // of all parameters of the model, once the fit has ended
};

/// Sets up the fit with intensities of 0, around the centre that the image has from an earlier command or
/// else around the pixel `start`. The image keeps the defaults that are derived for it. Fatal if it lacks
/// what the model needs, or has no pixel to fit.
ImageFit IntScanInit(Report& report, const Settings& settings, const SectorFunction& sector, Pic& pic,
                     PlateDensities plate, Corner start);

}  // namespace gado
