/*
 * Converts between the pixels of a scan, millimetres on the plate and the scattering variable s.
 * ScaleOf turns the resolution of an image into pixels per mm and stops the program on values that
 * cannot be used; the functions that take a PixelScale divide by it without a check of their own.
 * The conversions to and from s need only the Pic.
 */
#include "experiment/images/plate_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "diffraction/camera.h"

namespace gado {
namespace {

/// Wide of any scanner, and narrow enough that no length on a plate overflows when it is cubed.
bool IsUsableResolution(double pixelsPerUnit) { return pixelsPerUnit >= 1e-6 && pixelsPerUnit <= 1e9; }

}  // namespace

double Distance(PlatePoint a, PlatePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

Corner PixelScale::WholePixels(PlatePoint lengths) const {
  // Clamped before the cast, since a double outside the range of int has no defined result there.
  // At 10 pixels per mm, 2.45 mm is 24.5 pixels and gives 25, the pixel with index 24.
  const auto whole = [](double pixels) { return static_cast<int>(std::clamp(std::ceil(pixels), -2e9, 2e9)); };
  return {whole(lengths.x * PixPerMmX), whole(lengths.y * PixPerMmY)};
}

PixelScale ScaleOf(const Pic& pic) {
  const char* name = pic.FileName.c_str();
  if (!IsUsableResolution(pic.XResolution)) {
    FatalError("X-resolution of %s picture: %f \n", name, pic.XResolution);
  }
  if (!IsUsableResolution(pic.YResolution)) {
    FatalError("Y-resolution of %s picture: %f \n", name, pic.YResolution);
  }
  switch (pic.ResolutionUnit) {
    case LengthUnit::Inch:
      // 300 per inch / 25.4 = 11.81 pixels per mm.
      return {pic.XResolution / kMmPerInch, pic.YResolution / kMmPerInch};
    case LengthUnit::Centimetre:
      return {pic.XResolution * 0.1, pic.YResolution * 0.1};
    default:
      FatalError("The resolution of %s picture has no unit. Set XResolution and YResolution. \n", name);
  }
}

void DeriveCentre(Pic& pic, const PixelScale& scale, int column, int row) {
  if (!pic.CentreXmm) pic.CentreXmm = scale.X(column);
  if (!pic.CentreYmm) pic.CentreYmm = scale.Y(row);
}

double DefaultOuterRadius(const Pic& pic, const PixelScale& scale) {
  return pic.ImageLength > pic.ImageWidth ? pic.ImageLength / (2 * scale.PixPerMmY)
                                          : pic.ImageWidth / (2 * scale.PixPerMmX);
}

void RequireNozzleDistance(const Pic& pic) {
  if (pic.NozToPlate <= 0) FatalError("Nozzle-To-Plate distance incorrect.\n");
}

double RadiusToS(const Pic& pic, double radius) { return SAtRadius(pic.NozToPlate, pic.IntLambda, radius); }

double SToRadius(const Pic& pic, double s) { return RadiusAtS(pic.NozToPlate, pic.IntLambda, s); }

// The double as first argument selects the other overload, not this function again.
double ScatteringAngle(const Pic& pic, double s) { return ScatteringAngle(pic.IntLambda, s); }

}  // namespace gado
