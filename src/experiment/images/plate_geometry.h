#pragma once

#include "experiment/images/pic.h"

namespace gado {

inline constexpr double kMmPerInch = 25.4;

/// Between pixels and millimetres from the top left corner of an image.
struct PixelScale {
  double PixPerMmX = 1, PixPerMmY = 1;

  /// The middle of a pixel, mm.
  double X(int column) const { return (column + 0.5) / PixPerMmX; }
  double Y(int row) const { return (row + 0.5) / PixPerMmY; }
};

/// Fatal for an image without a usable resolution or without a unit for it.
PixelScale ScaleOf(const Pic& pic);

/// Gives the image a diffraction centre in mm, the middle of this pixel, unless it has one.
void DeriveCentre(Pic& pic, const PixelScale& scale, int column, int row);

/// Half the side that has more pixels, mm: the largest radius where the job gives none.
double DefaultOuterRadius(const Pic& pic, const PixelScale& scale);

/// Fatal for an image without a nozzle-to-plate distance.
void RequireNozzleDistance(const Pic& pic);

/// The scattering variable s (1/Angstrom) at a radius on the plate (mm).
double RadiusToS(const Pic& pic, double radius);

}  // namespace gado
