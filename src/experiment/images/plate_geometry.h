#pragma once

#include "experiment/images/pic.h"
#include "numeric/polygon.h"

namespace gado {

inline constexpr double kMmPerInch = 25.4;

/// A place on the plate, mm from the top left corner.
struct PlatePoint {
  double x = 0, y = 0;
};

double Distance(PlatePoint a, PlatePoint b);

/// Between pixels and millimetres from the top left corner of an image.
struct PixelScale {
  double PixPerMmX = 1, PixPerMmY = 1;

  /// The middle of a pixel, mm.
  double X(int column) const { return (column + 0.5) / PixPerMmX; }
  double Y(int row) const { return (row + 0.5) / PixPerMmY; }

  /// Lengths along x and y in pixels, rounded up. For a place that is its column and row counted from 1.
  Corner WholePixels(PlatePoint lengths) const;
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
double SToRadius(const Pic& pic, double s);

/// The angle between the beam and the electrons scattered to this s, radians.
double ScatteringAngle(const Pic& pic, double s);

}  // namespace gado
